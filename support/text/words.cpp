// Word functions: the first, the rest, word n, the count and the last word
// of a text. Words picked out are copied into scratch buffers by strfirst.
#include "white.h"

#include <duvazav.h>

#include <algorithm>
#include <cstring>
#include <string_view>

using duvazav_text::all_white;
using duvazav_text::is_white;
using duvazav_text::view;

namespace {

constexpr size_t longest_copy = DUVAZAV_TEXT_BUFFER - 1;

// Start of the first non-white byte at or after from, or npos.
size_t skip_white(std::string_view s, size_t from) {
    const auto it =
        std::find_if(s.begin() + static_cast<std::ptrdiff_t>(from), s.end(), [](char c) { return !is_white(c); });
    return it == s.end() ? std::string_view::npos : static_cast<size_t>(it - s.begin());
}

// End of the word that starts at from: its first white byte or the end.
size_t skip_word(std::string_view s, size_t from) {
    const auto it = std::find_if(s.begin() + static_cast<std::ptrdiff_t>(from), s.end(), is_white);
    return static_cast<size_t>(it - s.begin());
}

}  // namespace

extern "C" {

const char *strfirst(const char *s) {
    char *buffer = strLocalBuf();  // used up whatever the outcome
    if (!s || s == NOTHING || s[0] == '\0' || s[0] == '\n') return NOTHING;
    const std::string_view text(s);
    const std::string_view word = text.substr(0, std::min(text.find(' '), longest_copy));
    if (word.empty() || all_white(word)) return NOTHING;
    std::memcpy(buffer, word.data(), word.size());
    buffer[word.size()] = '\0';
    return buffer;
}

const char *strrest(const char *s) {
    const std::string_view text = view(s);
    const size_t first = skip_white(text, 0);
    if (first == std::string_view::npos) return NOTHING;
    const size_t after_first = skip_word(text, first);
    if (after_first == text.size()) return NOTHING;
    const size_t second = skip_white(text, after_first);
    return second == std::string_view::npos ? NOTHING : s + second;
}

int strcount(const char *s) {
    const std::string_view text = view(s);
    int words = 0;
    for (size_t at = skip_white(text, 0); at != std::string_view::npos; at = skip_white(text, skip_word(text, at)))
        ++words;
    return words;
}

// Word 1 is strfirst of the text; after that a run of white bytes followed by
// a non-white byte or the end begins the next word. So a text that begins
// with white bytes has its first word as number 2.
const char *strgetword(const char *s, int n) {
    if (n == 1) return strfirst(s);
    const std::string_view text = view(s);
    int word = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool next_white = i + 1 < text.size() && is_white(text[i + 1]);
        if (is_white(text[i]) && !next_white && ++word == n) return strfirst(s + i + 1);
    }
    return NOTHING;
}

// strfirst of the last run of non-white bytes, so leading white bytes do not
// shift the count as they do in strgetword.
const char *strlast(const char *s) {
    const std::string_view text = view(s);
    const auto last = std::find_if(text.rbegin(), text.rend(), [](char c) { return !is_white(c); });
    if (last == text.rend()) return NOTHING;
    const auto before = std::find_if(last, text.rend(), is_white);
    return strfirst(s + (before.base() - text.begin()));
}

}  // extern "C"
