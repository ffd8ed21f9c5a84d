// In-place rewrites: strslash, strdeck, strupr and strlwr.
#include <duvazav.h>
#include <testkit.h>

#include <string>

namespace {

// The text is taken by value, so fn rewrites a writable copy and never the literal itself.
std::string after(void (*fn)(char *), std::string text) {
    fn(text.data());
    return text;
}

TEST(Rewrite, SlashesAndCase) {
    EXPECT_EQ(after(strslash, "data\\maps\\\\town.map"), "data/maps//town.map");
    // Only ASCII letters change case: the bytes \xe9 and \xc9 must come through both calls as they
    // are.
    EXPECT_EQ(after(strupr, "Mixed 9 case_\xe9!"), "MIXED 9 CASE_\xe9!");
    EXPECT_EQ(after(strlwr, "Mixed 9 CASE_\xc9!"), "mixed 9 case_\xc9!");
    for (auto fn : {strslash, strupr, strlwr}) fn(nullptr);
}

TEST(Rewrite, StrdeckTurnsOneCharacterIntoSpaces) {
    struct Case {
        const char *text;
        int c;
        const char *result;
    };
    const Case cases[] = {
        {"a,b,,c", ',', "a b  c"}, {"a b", ' ', "a b"},
        {"abc", 0, "abc"},         {"x\xffy", -1, "x y"},  // only the low 8 bits count
        {"a,b", ',' + 256, "a b"},
    };
    for (const auto &c : cases) {
        std::string text = c.text;
        // The character counts modulo 256: ',' + 256 is 300, whose low byte is 44, the comma
        // again.
        strdeck(text.data(), c.c);
        EXPECT_EQ(text, c.result) << c.text;
    }
    strdeck(nullptr, ',');
}

}  // namespace
