// The lines of a piece of a script, and the positions of one byte within a
// line (SSE2, 16 bytes a round).
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pagelint {

// Bit i set where byte i of the 16 at p equals c.
inline unsigned bytes_equal(const char *p, char c) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(c))));
}

// Calls on_at(position) for each byte of text that marks picks, in order;
// marks(p) gives bit i for byte i of the 16 at p.
template <class Marks, class OnAt> void each_marked(std::string_view text, const Marks &marks, OnAt &&on_at) {
    std::size_t i = 0;
    for (; i + 16 <= text.size(); i += 16)
        for (unsigned at = marks(text.data() + i); at != 0; at &= at - 1)
            on_at(i + static_cast<std::size_t>(std::countr_zero(at)));
    const std::size_t left = text.size() - i;
    if (left == 0) return;
    unsigned at;
    if (text.size() >= 16) {
        // The last 16 bytes, less those already seen.
        at = marks(text.data() + text.size() - 16) >> (16 - left);
    } else {
        char padded[16] = {};
        std::memcpy(padded, text.data(), left);
        at = marks(padded) & ((1u << left) - 1);
    }
    for (; at != 0; at &= at - 1) on_at(i + static_cast<std::size_t>(std::countr_zero(at)));
}

// Calls on_at(position) for each byte of text equal to c, in order.
template <class OnAt> void each_position(std::string_view text, char c, OnAt &&on_at) {
    each_marked(
        text, [c](const char *p) { return bytes_equal(p, c); }, on_at);
}

// Calls on_line(number, line) for each line of text (line end included, if
// any), number counting the lines of text from 1; returns how many lines
// text holds. The lines' own tests find their tags: a first scan of the
// block for lines that may hold one (SSE2, 64 bytes a round) bought nothing
// measurable over memchr here.
template <class OnLine> std::int64_t each_line(std::string_view text, OnLine &&on_line) {
    std::int64_t number = 0;
    while (!text.empty()) {
        const void *end = std::memchr(text.data(), '\n', text.size());
        const std::size_t length =
            end ? static_cast<std::size_t>(static_cast<const char *>(end) - text.data()) + 1 : text.size();
        on_line(++number, text.substr(0, length));
        text.remove_prefix(length);
    }
    return number;
}

// each_line over a script's lines, each cut at its first NUL byte as a C
// string is: tags and names after a NUL are not seen, and no name or target
// holds one. Only the rare blocks that hold a NUL are cut.
template <class OnLine> std::int64_t each_script_line(std::string_view text, OnLine &&on_line) {
    if (!std::memchr(text.data(), '\0', text.size())) return each_line(text, on_line);
    return each_line(
        text, [&](std::int64_t number, std::string_view line) { on_line(number, line.substr(0, line.find('\0'))); });
}

}  // namespace pagelint
