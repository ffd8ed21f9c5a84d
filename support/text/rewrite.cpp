// In-place rewrites of a text, one byte at a time: path separators, one
// character to spaces, and letter case.
#include <duvazav.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <span>

namespace {

std::span<char> bytes(char *s) { return s ? std::span<char>(s, std::strlen(s)) : std::span<char>(); }

template <typename Map> void map_bytes(char *s, Map map) {
    for (char &c : bytes(s)) c = static_cast<char>(map(static_cast<unsigned char>(c)));
}

}  // namespace

extern "C" {

void strslash(char *s) { std::ranges::replace(bytes(s), '\\', '/'); }

void strdeck(char *s, int c) {
    const char from = static_cast<char>(c & 0xFF);
    if (from == '\0' || from == ' ') return;
    std::ranges::replace(bytes(s), from, ' ');
}

void strupr(char *s) {
    map_bytes(s, [](unsigned char c) { return std::toupper(c); });
}

void strlwr(char *s) {
    map_bytes(s, [](unsigned char c) { return std::tolower(c); });
}

}  // extern "C"
