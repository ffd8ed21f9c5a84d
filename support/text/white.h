// The white-byte rule shared by the text functions: bytes 1 to 32 separate
// words; the terminator, DEL and bytes from 128 up do not.
#pragma once

#include <algorithm>
#include <string_view>

namespace duvazav_text {

constexpr bool is_white(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 1 && byte <= 32;
}

constexpr bool all_white(std::string_view s) { return std::all_of(s.begin(), s.end(), is_white); }

// A null text is taken as the empty text.
inline std::string_view view(const char *s) { return s ? std::string_view(s) : std::string_view(); }

}  // namespace duvazav_text
