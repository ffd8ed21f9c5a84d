// Columns in UTF-16 units and in bytes, lines and their ends, and edits
// applied the way the client describes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_edit.h"

namespace {

using namespace zal::lsp;

// "é" is 2 bytes and 1 unit, "€" 3 bytes and 1 unit, "😀" 4 bytes and 2 units.
const std::string kLine = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";

TEST(Columns, Utf16UnitsAndBytesBothWays) {
    struct Case {
        std::size_t bytes;
        std::int64_t units;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 2}, Case{6, 3}, Case{10, 5}, Case{11, 6}}) {
        EXPECT_EQ(column_of(kLine, c.bytes, Encoding::utf16), c.units) << c.bytes;
        EXPECT_EQ(bytes_of(kLine, c.units, Encoding::utf16), c.bytes) << c.units;
        EXPECT_EQ(column_of(kLine, c.bytes, Encoding::utf8), static_cast<std::int64_t>(c.bytes));
    }
    // Past the end: the end. Inside a character (between the two units of
    // the emoji, in the bytes of "é"): its start.
    EXPECT_EQ(bytes_of(kLine, 99, Encoding::utf16), kLine.size());
    EXPECT_EQ(bytes_of(kLine, 4, Encoding::utf16), 6u);
    EXPECT_EQ(bytes_of(kLine, 2, Encoding::utf8), 1u);
    EXPECT_EQ(bytes_of(kLine, -3, Encoding::utf16), 0u);
    EXPECT_EQ(column_of(kLine, 8, Encoding::utf16), 3);  // inside the emoji: its start
    // Bytes that are no UTF-8 count one unit each, as a replacement character.
    EXPECT_EQ(column_of("\xFF\xC3z\xE2\x82", 5, Encoding::utf16), 5);
}

// The client is sent U+FFFD for each byte outside a well-formed sequence, as
// the reports replace it: an overlong form, a surrogate or a code past
// U+10FFFF is as many units as it has bytes, not one character.
TEST(Columns, MalformedSequencesAreOneUnitAByte) {
    struct Case {
        const char *what;
        std::string line;
    };
    for (const Case &c :
         {Case{"overlong", "\xC0\x80"}, Case{"overlong of three", "\xE0\x80\xAF"}, Case{"surrogate", "\xED\xA0\x80"},
          Case{"past U+10FFFF", "\xF4\x90\x80\x80"}, Case{"lead of five", "\xF8\x88\x80\x80\x80"}}) {
        const std::string line = c.line + "z";
        const auto bytes = static_cast<std::int64_t>(c.line.size());
        EXPECT_EQ(column_of(line, line.size(), Encoding::utf16), bytes + 1) << c.what;
        EXPECT_EQ(bytes_of(line, bytes, Encoding::utf16), c.line.size()) << c.what;
    }
    EXPECT_EQ(column_of("\xF0\x90\x80\x80z", 5, Encoding::utf16), 3);  // U+10000, two units
}

TEST(LineMap, LinesEndAtLineFeedsWithoutTheirCarriageReturn) {
    const std::string text = "one\r\ntwo\n\nlast";
    const LineMap lines(text);
    ASSERT_EQ(lines.lines(), 4u);
    EXPECT_EQ(lines.line(text, 0), "one");
    EXPECT_EQ(lines.line(text, 1), "two");
    EXPECT_EQ(lines.line(text, 2), "");
    EXPECT_EQ(lines.line(text, 3), "last");
    EXPECT_EQ(lines.line(text, 4), "");
    EXPECT_EQ(lines.offset(text, {0, 9}, Encoding::utf16), 3u);  // clamped before "\r\n"
    EXPECT_EQ(lines.offset(text, {3, 2}, Encoding::utf16), 12u);
    EXPECT_EQ(lines.offset(text, {7, 0}, Encoding::utf16), text.size());
    EXPECT_EQ(lines.offset(text, {-1, 5}, Encoding::utf16), 0u);
}

// Line ends typed, taken out and replaced, at the start, inside, across and
// at the end of the text: the lines follow as if made afresh.
TEST(LineMap, FollowsEdits) {
    struct Case {
        std::size_t begin, end;
        std::string typed;
    };
    const std::vector<Case> cases = {{0, 0, "\n"},   {3, 5, ""},    {4, 9, "x\ny\n\n"},   {0, 14, "a"},
                                     {14, 14, "\n"}, {9, 10, "\n"}, {2, 2, "no line end"}};
    for (const Case &c : cases) {
        std::string text = "one\r\ntwo\n\nlast";
        LineMap lines(text);
        text.replace(c.begin, c.end - c.begin, c.typed);
        lines.replaced(text, c.begin, c.end, c.typed.size());
        const LineMap fresh(text);
        ASSERT_EQ(lines.lines(), fresh.lines()) << c.begin;
        for (std::size_t k = 0; k < fresh.lines(); ++k) EXPECT_EQ(lines.line_start(k), fresh.line_start(k)) << c.begin;
    }
}

TEST(ApplyEdits, FullAndIncrementalEditsInOrder) {
    std::string text = "[page=\"start\"]\nhi \xF0\x9F\x98\x80 there\n[endpage]\n";
    apply_edits(text,
                {
                    {Range{{0, 7}, {0, 12}}, "shop"},           // rename the page
                    {Range{{1, 3}, {1, 5}}, "you"},             // the emoji, two units
                    {Range{{2, 9}, {2, 9}}, "\n[goto=\"x\"]"},  // insert at a line's end
                    {Range{{1, 2}, {1, 0}}, "!"},               // an end before its start inserts
                },
                Encoding::utf16);
    EXPECT_EQ(text, "[page=\"shop\"]\nhi! you there\n[endpage]\n[goto=\"x\"]\n");
    apply_edits(text, {{std::nullopt, "new"}, {Range{{0, 3}, {5, 0}}, "!"}}, Encoding::utf16);
    EXPECT_EQ(text, "new!");
    std::string bytes = "\xC3\xA9x";
    apply_edits(bytes, {{Range{{0, 1}, {0, 2}}, "-"}}, Encoding::utf8);  // column 1 falls inside "é"
    EXPECT_EQ(bytes, "-x");
}

}  // namespace
