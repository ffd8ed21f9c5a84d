// istricmp and istricmp_fuzzy on a table of texts.
#include <duvazav.h>
#include <testkit.h>

namespace {

// Checks both comparisons on pairs of texts. The result is the difference of the first characters
// that differ, folded to lower case; the fuzzy form takes an asterisk as matching the rest.
struct Case {
    const char *a, *b;
    int plain, fuzzy;
};

TEST(Compare, Table) {
    // In "abc" and "ab" the c meets the closing zero, giving 99.
    const Case cases[] = {
        {"MAP", "map", 0, 0},
        {"a", "B", -1, -1},
        {"abc", "ab", 99, 99},
        {"abc", "abd", -1, -1},
        {"abc", "abc*", -42, 0},
        {"data*", "DATA/TILES.PCX", '*' - '/', 0},
        {"ab*x", "abcdef", '*' - 'c', 0},
        {"a*c", "a*c", 0, 0},
        {"\xe9", "\xc9", 0xe9 - 0xc9, 0xe9 - 0xc9},  // only A to Z fold
        {"", "", 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(istricmp(c.a, c.b), c.plain) << c.a << " / " << c.b;
        EXPECT_EQ(istricmp_fuzzy(c.a, c.b), c.fuzzy) << c.a << " / " << c.b;
    }
    // No two bytes differ by 666, so this can't be mistaken for a comparison.
    EXPECT_EQ(istricmp(nullptr, "x"), 666);
    EXPECT_EQ(istricmp_fuzzy("x", nullptr), 666);
}

}  // namespace
