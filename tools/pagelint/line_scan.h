// Finding the lines of a piece that hold bytes of interest, in one pass over
// its bytes: line ends and the bytes a pass looks for are found
// together (SSE2, 64 bytes a round), and lines without any are only counted.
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

// Calls on_at(position) for each byte of text equal to c, in order.
template <class OnAt>
void each_position(std::string_view text, char c, OnAt &&on_at) {
    std::size_t i = 0;
    for (; i + 16 <= text.size(); i += 16)
        for (unsigned at = bytes_equal(text.data() + i, c); at != 0; at &= at - 1)
            on_at(i + static_cast<std::size_t>(std::countr_zero(at)));
    const std::size_t left = text.size() - i;
    if (left == 0) return;
    unsigned at;
    if (text.size() >= 16) {
        // The last 16 bytes, less those already seen.
        at = bytes_equal(text.data() + text.size() - 16, c) >> (16 - left);
    } else {
        char padded[16] = {};
        std::memcpy(padded, text.data(), left);
        at = bytes_equal(padded, c) & ((1u << left) - 1);
    }
    for (; at != 0; at &= at - 1) on_at(i + static_cast<std::size_t>(std::countr_zero(at)));
}

// Bit i set where byte i of the 64 at p is a line end, and where marks picks
// it.
template <class Marks>
void scan_window(const char *p, const Marks &marks, std::uint64_t &ends, std::uint64_t &picked) {
    ends = 0;
    picked = 0;
    for (int k = 0; k < 64; k += 16) {
        ends |= std::uint64_t{bytes_equal(p + k, '\n')} << k;
        picked |= std::uint64_t{marks(p + k)} << k;
    }
}

// Calls on_line(number, line) for each line of text (line end included, if
// any) that holds a byte picked by marks, number counting the lines of text
// from 1; returns how many lines text holds. marks(p) gives bit i for byte i
// of the 16 at p and may read one byte more, p[16].
template <class Marks, class OnLine>
std::int64_t each_marked_line(std::string_view text, const Marks &marks, OnLine &&on_line) {
    std::int64_t ended = 0;  // line ends seen
    std::size_t start = 0;   // where the current line begins
    bool marked = false;     // whether the current line holds a mark so far
    // The bytes of 64 at `at` that are in text, as bits.
    const auto take = [&](std::uint64_t ends, std::uint64_t picked, std::size_t at) {
        if (!marked && picked == 0) {
            // The usual case in text without tags: the lines are only counted.
            if (ends != 0) start = at + static_cast<std::size_t>(64 - std::countl_zero(ends));
            ended += std::popcount(ends);
            return;
        }
        for (; ends != 0; ends &= ends - 1) {
            const int n = std::countr_zero(ends);
            const std::uint64_t upto = ~std::uint64_t{0} >> (63 - n);  // bytes 0 to n
            if (marked || (picked & upto) != 0) on_line(ended + 1, text.substr(start, at + n + 1 - start));
            ++ended;
            start = at + static_cast<std::size_t>(n) + 1;
            marked = false;
            picked &= ~upto;
        }
        marked = marked || picked != 0;
    };
    std::uint64_t ends, picked;
    std::size_t i = 0;
    for (; i + 65 <= text.size(); i += 64) {
        scan_window(text.data() + i, marks, ends, picked);
        take(ends, picked, i);
    }
    // The last 64 bytes or fewer, from a copy padded with zeros, so that no
    // read goes past the text.
    char tail[80] = {};
    const std::size_t left = text.size() - i;
    if (left != 0) std::memcpy(tail, text.data() + i, left);
    scan_window(tail, marks, ends, picked);
    const std::uint64_t valid = left == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
    take(ends & valid, picked & valid, i);
    if (start == text.size()) return ended;
    if (marked) on_line(ended + 1, text.substr(start));
    return ended + 1;
}

// each_marked_line over a script's lines, each cut at its first NUL byte as
// a C string is: tags and names after a NUL are not seen, and no name or
// target holds one. Only the rare blocks that hold a NUL are cut.
template <class Marks, class OnLine>
std::int64_t each_script_line(std::string_view text, const Marks &marks, OnLine &&on_line) {
    if (!std::memchr(text.data(), '\0', text.size())) return each_marked_line(text, marks, on_line);
    return each_marked_line(text, marks, [&](std::int64_t number, std::string_view line) {
        on_line(number, line.substr(0, line.find('\0')));
    });
}

}  // namespace pagelint
