// Positions in a document's text: where its lines begin, and the columns of
// the protocol (UTF-16 code units, or bytes when the client asks for UTF-8)
// turned into byte offsets and back.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zal::lsp {

enum class Encoding { utf16, utf8 };

// A line and a column as the protocol counts them, both from 0.
struct Position {
    std::int64_t line = 0;
    std::int64_t character = 0;
    bool operator==(const Position &) const = default;
};

// The byte offsets at which the lines of a text begin. A line ends at '\n',
// as the checker counts lines; a "\r\n" end is not part of the line's
// columns.
class LineMap {
public:
    explicit LineMap(std::string_view text);

    // Follows an edit that put `size` bytes in place of bytes [begin, end)
    // of the text; text is the text after it. Costs a pass over the line
    // starts, not over the text.
    void replaced(std::string_view text, std::size_t begin, std::size_t end, std::size_t size);

    std::size_t lines() const { return starts_.size(); }
    // Line `line` (from 0) without its line end; empty past the last line.
    std::string_view line(std::string_view text, std::size_t line) const;
    std::size_t line_start(std::size_t line) const { return starts_[line]; }

    // The byte offset of a protocol position. A column past the end of its
    // line means the line's end, a line past the last one the text's end, and
    // a column inside a character its start, so that no edit splits one.
    std::size_t offset(std::string_view text, Position at, Encoding encoding) const;

private:
    std::vector<std::size_t> starts_;
};

// The protocol column of byte column `bytes` of `line` (clamped to the line;
// a byte inside a character gives the character's start).
std::int64_t column_of(std::string_view line, std::size_t bytes, Encoding encoding);

// The byte column of protocol column `character` of `line`: clamped to the
// line's end, and to the start of a character it falls inside.
std::size_t bytes_of(std::string_view line, std::int64_t character, Encoding encoding);

}  // namespace zal::lsp
