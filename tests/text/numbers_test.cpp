// Numbers in text: strgetnumber, strisnumber and itoa with its panic.
#include <duvazav.h>
#include <testkit.h>

#include <climits>
#include <string>

namespace {

// Leading white space is skipped, one sign is taken and reading stops at the first byte that is no
// digit, so "3.9" gives 3. Text without a number gives 0, and values past the int range stop at
// INT_MAX or INT_MIN.
TEST(Numbers, StrgetnumberFollowsStrtolClampedTo32Bits) {
    struct Case {
        const char *text;
        int value;
    };
    const Case cases[] = {
        {"42", 42},
        {"  -17 apples", -17},
        {"+8x", 8},
        {"abc", 0},
        {"", 0},
        {"\t\n 5", 5},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"3.9", 3},
    };
    for (const auto &c : cases) EXPECT_EQ(strgetnumber(c.text), c.value) << c.text;
}

// Each byte is judged alone, not the number as a whole: "+-" and even an empty text pass, while a
// space or a point anywhere gives 0.
TEST(Numbers, StrisnumberAcceptsDigitsAndSignsAnywhere) {
    struct Case {
        const char *text;
        int is;
    };
    const Case cases[] = {
        {"123", 1}, {"", 1}, {"+-", 1}, {"1-2+3", 1}, {"12 3", 0}, {"1.5", 0}, {"12a", 0}, {" 1", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(strisnumber(c.text), c.is) << c.text;
    EXPECT_EQ(strisnumber(nullptr), 0);
}

TEST(Numbers, ItoaWritesDecimalAndHexadecimal) {
    struct Case {
        int value, radix;
        const char *text;
    };
    const Case cases[] = {
        {0, 10, "0"},    {-42, 10, "-42"},     {INT_MIN, 10, "-2147483648"},
        {255, 16, "ff"}, {-1, 16, "ffffffff"}, {0x1000, 16, "1000"},
    };
    for (const auto &c : cases) {
        // Twelve bytes just hold the longest result, "-2147483648": 11 characters and the
        // terminator.
        char buffer[12];
        EXPECT_EQ(itoa(c.value, buffer, c.radix), buffer);
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST(Numbers, ItoaOtherRadixPanicsWithTheRadix) {
    // The panic ends the process, so the call runs in a child whose status and output are checked
    // here.
    auto o = testkit::in_child([] {
        char buffer[12];
        itoa(9, buffer, 8);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find("* itoa() - unsupported radix\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("* 8\n"), std::string::npos) << o.out;
}

}  // namespace
