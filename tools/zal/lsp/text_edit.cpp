// Applying the client's edits to a document's text.
#include "text_edit.h"

#include <algorithm>
#include <cstdint>

namespace zal::lsp {

// Turns the range's protocol positions into byte offsets through the line map and splices the new
// text in between; a list of edits takes this same path one by one.
void apply_edit(std::string &text, const LineMap &lines, const TextEdit &edit, Encoding encoding) {
    if (!edit.range) {
        text = edit.text;
        return;
    }
    const std::size_t start = lines.offset(text, edit.range->start, encoding);
    const std::size_t end = std::max(start, lines.offset(text, edit.range->end, encoding));
    text.replace(start, end - start, edit.text);
}

void apply_edits(std::string &text, const std::vector<TextEdit> &edits, Encoding encoding) {
    // Line starts are mapped anew for each edit, as the one before may have moved them.
    for (const TextEdit &edit : edits) apply_edit(text, LineMap(text), edit, encoding);
}

}  // namespace zal::lsp
