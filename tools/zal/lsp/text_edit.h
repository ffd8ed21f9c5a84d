// Edits of a document's text as the client sends them: the whole new text,
// or a range of the old one and what replaces it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text_positions.h"

namespace zal::lsp {

struct Range {
    Position start;
    Position end;
    bool operator==(const Range &) const = default;
};

struct TextEdit {
    std::optional<Range> range;  // none: the text is the whole new text
    std::string text;
};

// Applies one edit to text, whose lines are `lines`. A range whose end comes
// before its start replaces nothing from the start on; positions past the
// text are clamped (see LineMap::offset).
void apply_edit(std::string &text, const LineMap &lines, const TextEdit &edit, Encoding encoding);

// Applies the edits one after another, each to the text the previous one left.
void apply_edits(std::string &text, const std::vector<TextEdit> &edits, Encoding encoding);

}  // namespace zal::lsp
