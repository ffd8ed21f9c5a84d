// Word functions: a table of texts against strfirst, strrest, strgetword,
// strcount and strlast, the scratch-buffer rotation and texts longer than a
// scratch buffer.
#include <duvazav.h>
#include <testkit.h>

#include <set>
#include <string>

namespace {

// NOTHING is told apart from an empty word by the pointer.
std::string shown(const char *result) { return result == NOTHING ? "<NOTHING>" : "[" + std::string(result) + "]"; }

TEST(Words, IsxspaceTakesBytesOneToThirtyTwo) {
    for (int c = 0; c < 512; ++c) {
        const int low = c & 0xFF;
        EXPECT_EQ(isxspace(c), low >= 1 && low <= 32 ? 1 : 0) << c;
    }
    EXPECT_EQ(isxspace(-224), 1);  // low byte 32
}

TEST(Words, StrfirstEndsAtASpaceOnly) {
    struct Case {
        const char *text;
        const char *first;
    };
    const Case cases[] = {
        {"go north", "[go]"},   {"one", "[one]"},           {"a\tb c", "[a\tb]"}, {"\tindented word", "[\tindented]"},
        {"word\n", "[word\n]"}, {" lead", "<NOTHING>"},     {"", "<NOTHING>"},    {"\nline", "<NOTHING>"},
        {"\t\r ", "<NOTHING>"}, {"\xa0\x7f", "[\xa0\x7f]"},
    };
    for (const auto &c : cases) EXPECT_EQ(shown(strfirst(c.text)), c.first) << shown(c.text);
    EXPECT_EQ(strfirst(nullptr), NOTHING);
    EXPECT_EQ(strfirst(NOTHING), NOTHING);
}

TEST(Words, StrrestPointsIntoTheTextAtTheSecondWord) {
    const char text[] = "  take \t the lamp";
    EXPECT_EQ(strrest(text), text + 9);
    struct Case {
        const char *text;
        const char *rest;
    };
    const Case cases[] = {
        {"one", "<NOTHING>"}, {"one \t\n", "<NOTHING>"}, {"   ", "<NOTHING>"},
        {"", "<NOTHING>"},    {"a\nb", "[b]"},           {"a  b c ", "[b c ]"},
    };
    for (const auto &c : cases) EXPECT_EQ(shown(strrest(c.text)), c.rest) << shown(c.text);
    EXPECT_EQ(strrest(nullptr), NOTHING);
}

TEST(Words, CountGetwordAndLastAgreeOnATable) {
    struct Case {
        const char *text;
        int count;
        const char *word2;
        const char *word3;
        const char *last;
    };
    const Case cases[] = {
        {"open the door", 3, "[the]", "[door]", "[door]"},
        {"a  \t b", 2, "[b]", "<NOTHING>", "[b]"},
        {"end with white \t\n", 3, "[with]", "[white]", "[white]"},
        {"tab\tinside words", 3, "[inside]", "[words]", "[words]"},  // strfirst gives "tab\tinside"
        {"last\tword\n", 2, "[word\n]", "<NOTHING>", "[word\n]"},
        {"", 0, "<NOTHING>", "<NOTHING>", "<NOTHING>"},
        {" \t\r\n", 0, "<NOTHING>", "<NOTHING>", "<NOTHING>"},
        {"single", 1, "<NOTHING>", "<NOTHING>", "[single]"},
        // Leading white bytes end an empty word 1 for strgetword; strlast
        // still gives the last word.
        {"  lead two", 2, "[lead]", "[two]", "[two]"},
        {"\tonly", 1, "[only]", "<NOTHING>", "[only]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.text));
        EXPECT_EQ(strcount(c.text), c.count);
        EXPECT_EQ(shown(strgetword(c.text, 2)), c.word2);
        EXPECT_EQ(shown(strgetword(c.text, 3)), c.word3);
        EXPECT_EQ(shown(strlast(c.text)), c.last);
        for (int n : {0, -1, c.count + 2}) EXPECT_EQ(strgetword(c.text, n), NOTHING) << n;
    }
    EXPECT_EQ(shown(strgetword("first second", 1)), "[first]");
    EXPECT_EQ(strgetword("  lead two", 1), NOTHING);
    EXPECT_EQ(strcount(nullptr), 0);
    EXPECT_EQ(strlast(nullptr), NOTHING);
}

TEST(Words, EveryStrfirstUsesUpOneOfTwentyFiveBuffers) {
    const char *first = strfirst("word");
    for (int i = 0; i < 24; ++i) strfirst(i % 2 ? " miss" : "x y");  // misses use one up too
    EXPECT_STREQ(first, "word");
    EXPECT_EQ(strfirst("next"), first);
    EXPECT_STREQ(first, "next");
}

TEST(Words, StrLocalBufCyclesThroughTwentyFiveClearedBuffers) {
    std::set<char *> seen;
    char *start = strLocalBuf();
    start[0] = 'x';
    for (int i = 1; i < 25; ++i) seen.insert(strLocalBuf());
    EXPECT_EQ(seen.size(), 24u);
    EXPECT_FALSE(seen.contains(start));
    EXPECT_EQ(strLocalBuf(), start);
    EXPECT_EQ(start[0], '\0');
}

// Words longer than a scratch buffer are cut to 4095 bytes; counting and
// picking still see the whole text.
TEST(Words, LongTextsAreCutInTheCopyOnly) {
    const std::string huge(10000, 'w');
    const std::string gap(5000, ' ');
    const std::string text = huge + gap + "tail " + huge;
    const std::string cut(DUVAZAV_TEXT_BUFFER - 1, 'w');
    // EXPECT_TRUE keeps a failure from printing the whole text.
    EXPECT_TRUE(strfirst(text.c_str()) == cut);
    EXPECT_EQ(strcount(text.c_str()), 3);
    EXPECT_STREQ(strgetword(text.c_str(), 2), "tail");
    EXPECT_TRUE(strgetword(text.c_str(), 3) == cut);
    EXPECT_TRUE(strlast(text.c_str()) == cut);
    EXPECT_EQ(strrest(text.c_str()), text.c_str() + huge.size() + gap.size());
}

}  // namespace
