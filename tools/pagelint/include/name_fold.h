// The one case fold: A to Z to lower case, every other byte as it is,
// whatever the locale. Page names compare by it in the checker and in the
// language server, and so do the header names of the server's frames.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace pagelint {

// c with A to Z folded to lower case.
inline char fold(char c) { return static_cast<unsigned char>(c - 'A') < 26 ? static_cast<char>(c - 'A' + 'a') : c; }

// Into `out`, whose room is kept for the next: text folded.
inline void fold_into(std::string &out, std::string_view text) {
    out.assign(text);
    for (char &c : out) c = fold(c);
}

inline std::string folded(std::string_view text) {
    std::string out;
    fold_into(out, text);
    return out;
}

// Whether a and b are the same text but for the case of A to Z.
inline bool same_folded(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace pagelint
