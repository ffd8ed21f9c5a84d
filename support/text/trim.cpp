// In-place trimming: strstrip, and hardfirst, which cuts a text down to its
// first word.
#include "white.h"

#include <duvazav.h>

#include <algorithm>
#include <cstring>
#include <string_view>

using duvazav_text::is_white;

extern "C" {

void strstrip(char *s) {
    if (!s || s == NOTHING) return;
    const std::string_view text(s);
    if (text.size() < 2 || duvazav_text::all_white(text)) return;
    const size_t spaces = text.find_first_not_of(' ');
    std::memmove(s, s + spaces, text.size() - spaces + 1);
    // Not all white, so a non-white byte is left to end the text after.
    const std::string_view moved(s);
    const auto last = std::find_if(moved.rbegin(), moved.rend(), [](char c) { return !is_white(c); });
    s[last.base() - moved.begin()] = '\0';
}

char *hardfirst(char *s) {
    if (!s) return s;
    const char *word = strfirst(s);
    char *at = std::strstr(s, word);  // the word is a leading part of s, or empty
    if (!at) osko_panic("Oh no!  The string vanished", word);
    if (const char *rest = strrest(at); rest != NOTHING) at[rest - at - 1] = '\0';
    strstrip(at);
    return at;
}

}  // extern "C"
