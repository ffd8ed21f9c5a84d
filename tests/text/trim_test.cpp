// In-place trimming: strstrip and hardfirst on a table of texts.
#include <duvazav.h>
#include <testkit.h>

#include <string>

namespace {

// The two ends follow different rules: only spaces go from the front, so a leading tab stays,
// while tabs, line feeds and carriage returns go from the back as well.
TEST(Trim, StrstripTakesLeadingSpacesAndTrailingWhite) {
    struct Case {
        std::string text, stripped;
    };
    const Case cases[] = {
        {"  hello world  ", "hello world"},
        {"\tkeeps tab\r\n", "\tkeeps tab"},
        {"word \t\n\r", "word"},
        {" ", " "},
        {"x", "x"},
        {"", ""},
        {"  \t\n", "  \t\n"},  // white only: unchanged
        {"ab", "ab"},
        {"   a", "a"},
    };
    // Each case is copied, since the table is const and strstrip writes into the text.
    for (auto c : cases) {
        strstrip(c.text.data());
        // Going through c_str() ends the text at its new terminator; the string object still has
        // its old length.
        EXPECT_EQ(std::string(c.text.c_str()), c.stripped);
    }
    strstrip(nullptr);
    strstrip(const_cast<char *>(NOTHING));  // never written to
    EXPECT_STREQ(NOTHING, "");
}

TEST(Trim, HardfirstLeavesTheFirstWordInPlace) {
    struct Case {
        std::string text, first;
    };
    const Case cases[] = {
        {"   look around\n", "look"},
        {"take lamp", "take"},
        {"alone\n", "alone"},
        {"\ttab first second", "\ttab"},
        {"one\ttwo three", "one"},
        {"", ""},
        {"   ", "   "},
    };
    for (auto c : cases) {
        char *s = c.text.data();
        // The word is moved to the front of the same buffer, so the pointer returned is the one
        // passed in.
        EXPECT_EQ(hardfirst(s), s);
        EXPECT_EQ(std::string(s), c.first) << c.text;
    }
    // No scratch buffer is involved: 6000 bytes come back whole, where strfirst would cut its
    // copy.
    const std::string huge(6000, 'h');
    std::string text = huge + " more";
    EXPECT_EQ(std::string(hardfirst(text.data())), huge);
}

}  // namespace
