// Applying the client's edits to a document's text.
#include "text_edit.h"

#include <algorithm>
#include <cstdint>

namespace zal::lsp {

namespace {

constexpr std::string_view tag_bytes("[=\"\0", 4);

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

std::optional<std::int64_t> moves_no_tag(std::string_view text, const LineMap &lines, const TextEdit &edit) {
    if (!edit.range || edit.range->start.line < 0 || edit.range->end.line < edit.range->start.line ||
        static_cast<std::uint64_t>(edit.range->end.line) >= lines.lines())
        return std::nullopt;
    const auto first = static_cast<std::size_t>(edit.range->start.line);
    const auto last = static_cast<std::size_t>(edit.range->end.line);
    // The whole lines, the last one's line end aside, as the checker reads them.
    const std::size_t begin = lines.line_start(first);
    const std::size_t end = last + 1 < lines.lines() ? lines.line_start(last + 1) - 1 : text.size();
    if (text.substr(begin, end - begin).find_first_of(tag_bytes) != std::string_view::npos ||
        edit.text.find_first_of(tag_bytes) != std::string::npos)
        return std::nullopt;
    return static_cast<std::int64_t>(std::count(edit.text.begin(), edit.text.end(), '\n')) -
           static_cast<std::int64_t>(last - first);
}

}  // namespace zal::lsp
