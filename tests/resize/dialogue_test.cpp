// The console dialogue: re-asking, entries that aren't numbers, sizes that
// can't be made, and end of input at every prompt.
#include "resize_run.h"

namespace {

using namespace resize_run;

// Builds the text of several rounds of the size question, one for each pair: both size prompts,
// then the confirmation. The pairs are the sizes the resizer took, which can differ from what was
// typed: 99999999999 is expected back as 2147483647.
std::string sizes(std::initializer_list<std::pair<int32_t, int32_t>> asked) {
    std::string s;
    for (auto [w, h] : asked) s += size_prompts + confirm(w, h);
    return s;
}

// At this limit a .map of 192 + 2 x width x height bytes comes to 2147483646 bytes; one more cell
// would pass 2147483647, the largest int32_t.
const std::string refused = "A map must be at least 1x1 and hold at most 1073741727 cells.\n";

// One whole conversation and the size and offset it must settle on. An entry that isn't a number
// stays unread, so "abc" serves three prompts: width and height keep 4 and 3, and its "a" turns
// down the confirmation. At the offset prompts the whole line is dropped instead, so the 5 of "up
// 5" isn't taken as y.
struct Dialogue {
    const char *what;
    std::string input;
    std::string printed;  // from the first width prompt to the name prompt
    int32_t w, h, x, y;
};

// The old map is 4x3.
const Dialogue dialogues[] = {
    {"n, N, a space and a digit re-ask", "5\n2\nn\n6\n2\nN\n7\n2\n \n3\n3\n5\n3\n2\ny\n1\n0\nnew\n",
     sizes({{5, 2}, {6, 2}, {7, 2}, {3, 3}, {3, 2}}) + x_prompt + y_prompt, 3, 2, 1, 0},
    {"Y accepts, and what follows it on the line is dropped", "3\n2\nYes 7\n1\n1\nnew\n",
     sizes({{3, 2}}) + x_prompt + y_prompt, 3, 2, 1, 1},
    {"a line end before the width", "3\n2\nn\n\n64\n2\ny\n0\n0\nnew\n", sizes({{3, 2}, {64, 2}}) + x_prompt + y_prompt,
     64, 2, 0, 0},
    {"entries that aren't numbers keep the last size", "abc\n5\n2\nn\n-\n+3\n2\ny\n0\n0\nnew\n",
     sizes({{4, 3}, {5, 2}, {5, 2}, {3, 2}}) + x_prompt + y_prompt, 3, 2, 0, 0},
    {"offsets that aren't numbers are asked again", "3\n2\ny\nleft\n-1\nup 5\n2\nnew\n",
     sizes({{3, 2}}) + x_prompt + x_prompt + y_prompt + y_prompt, 3, 2, -1, 2},
    {"sizes that can't be made are explained",
     "0\n3\ny\n-2\n-2\ny\n40000\n40000\nY\n99999999999\n1\ny\n2\n2\ny\n0\n0\nnew\n",
     sizes({{0, 3}}) + refused + sizes({{-2, -2}}) + refused + sizes({{40000, 40000}}) + refused +
         sizes({{2147483647, 1}}) + refused + sizes({{2, 2}}) + x_prompt + y_prompt,
     2, 2, 0, 0},
};

TEST(Dialogue, AnswersAreReadAsDefined) {
    for (const Dialogue &d : dialogues) {
        SCOPED_TRACE(d.what);
        testkit::TempDir dir;
        const MapSet old(4, 3);
        write_set(dir.file("old"), files_of(old));
        const auto o = resize(dir, "old", d.input);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, banner + loaded(4, 3) + d.printed + name_prompt + pass_1_2 + pass_3 + pass_4 + all_done);
        EXPECT_TRUE(read_set(dir.file("new")) == expected(old, d.w, d.h, d.x, d.y));
    }
}

TEST(Dialogue, EndOfInputAtAnyPromptEndsTheRunBeforeAnythingIsWritten) {
    // The first 28 characters of size_prompts are the width prompt and the rest is the height
    // prompt, so the cases can stop between the two.
    const std::string start = banner + loaded(4, 3) + size_prompts.substr(0, 28);
    const struct {
        std::string input, printed;
    } cases[] = {
        {"", start},
        {"4\n", start + size_prompts.substr(28)},
        {"4\n3\n\n\n", start + size_prompts.substr(28) + confirm(4, 3)},
        {"4\n3\nn", start + size_prompts.substr(28) + confirm(4, 3) + size_prompts.substr(0, 28)},
        {"4\n3\ny\n", start + size_prompts.substr(28) + confirm(4, 3) + x_prompt},
        {"4\n3\ny\nq\n", start + size_prompts.substr(28) + confirm(4, 3) + x_prompt + x_prompt},
        {"4\n3\ny\n0\n", start + size_prompts.substr(28) + confirm(4, 3) + x_prompt + y_prompt},
        {"4\n3\ny\n0\n0\n  \n", start + size_prompts.substr(28) + confirm(4, 3) + x_prompt + y_prompt + name_prompt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        testkit::TempDir dir;
        write_set(dir.file("old"), files_of(MapSet(4, 3)));
        const auto o = resize(dir, "old", c.input);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, c.printed + "End of input: the map was not resized.\n");
        // Four entries are the old set alone.
        EXPECT_EQ(listing(dir).size(), 4u);
    }
}

}  // namespace
