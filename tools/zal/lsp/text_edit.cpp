// Applying the client's edits to a document's text.
#include "text_edit.h"

#include <algorithm>

namespace zal::lsp {

void apply_edits(std::string &text, const std::vector<TextEdit> &edits, Encoding encoding) {
    for (const TextEdit &edit : edits) {
        if (!edit.range) {
            text = edit.text;
            continue;
        }
        const LineMap lines(text);
        const std::size_t start = lines.offset(text, edit.range->start, encoding);
        const std::size_t end = std::max(start, lines.offset(text, edit.range->end, encoding));
        text.replace(start, end - start, edit.text);
    }
}

}  // namespace zal::lsp
