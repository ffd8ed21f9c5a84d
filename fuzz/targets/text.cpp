// Fuzz target "text": every string utility of the support library on an
// arbitrary text, with the promises each makes about its result. Input: a
// word number, a character and a radix selector (one byte each), then the
// text, which ends at its first zero byte.
#include "harness.h"

#include <duvazav.h>

#include <cstring>
#include <string>

namespace fuzz {

namespace {

// A word result is NOTHING or a text that fits a scratch buffer.
void expect_word(const char *word) {
    expect(word != nullptr && (word == NOTHING || std::strlen(word) < DUVAZAV_TEXT_BUFFER),
           "a word function gave a result that no scratch buffer holds");
}

// A pointer into text at one of its bytes, or NOTHING.
void expect_inside(const char *rest, const std::string &text) {
    expect(rest == NOTHING || (rest >= text.c_str() && rest < text.c_str() + text.size()),
           "strrest pointed outside its text");
}

// Runs an in-place function on a copy and checks it neither grew the text
// nor moved its end.
template <class Fn> std::string rewritten(const std::string &text, Fn fn) {
    std::string copy = text;
    fn(copy.data());
    expect(std::strlen(copy.c_str()) <= text.size(), "an in-place rewrite lengthened its text");
    return copy;
}

}  // namespace

void text(Bytes data) {
    Fields in(data);
    const int word_number = static_cast<int8_t>(in.u8());
    const int character = in.u8();
    const uint8_t radix_choice = in.u8();
    const Bytes rest = in.rest();
    const std::string bytes(rest.begin(), rest.end());
    const std::string text = bytes.substr(0, bytes.find('\0'));
    const char *s = text.c_str();

    for (unsigned char c : text) expect(isxspace(c) == (c >= 1 && c <= 32), "isxspace misjudged a byte");
    expect_word(strfirst(s));
    expect_inside(strrest(s), text);
    expect_word(strgetword(s, word_number));
    const int words = strcount(s);
    expect(words >= 0 && static_cast<size_t>(words) <= text.size(), "strcount counted more words than bytes");
    expect_word(strlast(s));
    expect(strisnumber(s) == (text.find_first_not_of("0123456789+-") == std::string::npos),
           "strisnumber misjudged the text");

    guarded([&] {
        std::string copy = text;
        expect(hardfirst(copy.data()) == copy.data(), "hardfirst gave another pointer");
        expect(std::strlen(copy.c_str()) <= text.size(), "hardfirst lengthened its text");
    });
    rewritten(text, strstrip);
    const std::string slashed = rewritten(text, strslash);
    expect(slashed.find('\\') == std::string::npos, "strslash left a backslash");
    rewritten(text, [&](char *t) { strdeck(t, character); });
    rewritten(text, strupr);
    rewritten(text, strlwr);

    constexpr int radixes[] = {10, 16, 8};
    guarded([&] {
        char buffer[12];
        itoa(strgetnumber(s), buffer, radixes[radix_choice % 3]);
        expect(std::strlen(buffer) < sizeof buffer, "itoa overran its buffer");
    });
}

}  // namespace fuzz
