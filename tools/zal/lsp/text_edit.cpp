// Applying the client's edits to a document's text.
#include "text_edit.h"

#include <algorithm>
#include <cstdint>

namespace zal::lsp {

namespace {

constexpr std::string_view tag_bytes("[=\"\0\n", 5);

}  // namespace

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
    for (const TextEdit &edit : edits) apply_edit(text, LineMap(text), edit, encoding);
}

bool keeps_tags(std::string_view text, const LineMap &lines, const TextEdit &edit) {
    if (!edit.range || edit.range->start.line != edit.range->end.line || edit.range->start.line < 0 ||
        static_cast<std::uint64_t>(edit.range->start.line) >= lines.lines())
        return false;
    const auto number = static_cast<std::size_t>(edit.range->start.line);
    // The whole line, its line end aside, as the checker reads it.
    const std::size_t begin = lines.line_start(number);
    const std::size_t end = number + 1 < lines.lines() ? lines.line_start(number + 1) - 1 : text.size();
    return text.substr(begin, end - begin).find_first_of(tag_bytes) == std::string_view::npos &&
           edit.text.find_first_of(tag_bytes) == std::string::npos;
}

}  // namespace zal::lsp
