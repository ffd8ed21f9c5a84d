// The findings the workspace hands over after each edit, which its checker
// document re-checks as far as the edit can change them, against a whole
// check of the text; and the index it keeps against one made afresh.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "script_document.h"
#include "script_workspace.h"

namespace {

using namespace zal::lsp;

const std::string kUri = "file:///random.txt";

// Names that lead one another, differ in case only, or lead "exit"; one
// of more bytes than characters.
const std::vector<std::string> kNames = {"shop",      "shopkeeper", "Shop", "shore",      "inn", "inner",
                                         "well",      "ex",         "exit", "e",          "Ex",  "sh",
                                         "innkeeper", "wall",       "shpo", "caf\xc3\xa9"};

std::string pick(std::mt19937 &rng, const std::vector<std::string> &from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
}

// A script of declarations (some repeated, some unclosed, some of a name
// declared once, which an edit changes in the table in place), pages ended
// or not, links of each tag to known and unknown names, miscased tags,
// prose, a line end of two bytes.
std::string random_script(std::mt19937 &rng, int lines) {
    const std::vector<std::string> tags = {"[goto=\"",   "[linkto=\"", "[nextpage=\"",
                                           "[append=\"", "[GOTO=\"",   "[Goto=\""};
    std::string text;
    for (int i = 0; i < lines; ++i) {
        switch (std::uniform_int_distribution<int>(0, 10)(rng)) {
            case 0: text += "[page=\"" + pick(rng, kNames) + "\"]\n"; break;
            case 10: text += "[page=\"" + pick(rng, kNames) + std::to_string(i) + "\"]\n"; break;
            case 1: text += (i % 7 == 0 ? "[page=\"open\n" : "[endpage]\n"); break;
            case 2: text += "random_page=\"" + pick(rng, kNames) + (i % 3 ? "\"\n" : "\n"); break;
            case 3: text += "Prose of the keeper.\n"; break;
            case 4: text += "[page=\"" + pick(rng, kNames) + "\"] [goto=\"" + pick(rng, kNames) + "\"]\n"; break;
            case 5: text += "  " + pick(rng, tags) + pick(rng, kNames) + "\"]\r\n"; break;
            default: text += "  \"Ask.\" " + pick(rng, tags) + pick(rng, kNames) + "\"] and [Page=\"more\n"; break;
        }
    }
    return text;
}

// A line's link target: the bytes from its tag's quote to the line's last one.
std::optional<std::pair<std::size_t, std::size_t>> target_of(std::string_view line) {
    const std::size_t tag = line.find("=\"");
    const std::size_t close = line.rfind('"');
    if (tag == std::string_view::npos || close == std::string_view::npos || close < tag + 2) return std::nullopt;
    return std::pair{tag + 2, close};
}

// Mostly edits inside a link's target (letters of the names; now and then
// a quote, a bracket, a line end or a NUL), else anything anywhere, or line
// ends typed or taken out.
TextEdit random_edit(std::mt19937 &rng, const std::string &text) {
    const LineMap lines(text);
    const auto line = std::uniform_int_distribution<std::size_t>(0, lines.lines() - 1)(rng);
    const std::string_view content = lines.line(text, line);
    const auto roll = std::uniform_int_distribution<int>(0, 11)(rng);
    const auto at_line = [](std::size_t row, std::size_t column) {
        return Position{static_cast<std::int64_t>(row), static_cast<std::int64_t>(column)};
    };
    if (roll == 10) {
        const auto column = std::uniform_int_distribution<std::size_t>(0, content.size())(rng);
        return {Range{at_line(line, column), at_line(line, column)}, column % 2 ? "\n" : "\n\n"};
    }
    if (roll == 11 && line + 2 < lines.lines()) {  // joins the line with the next one or two
        const std::size_t last = line + std::uniform_int_distribution<std::size_t>(1, 2)(rng);
        return {Range{at_line(line, content.size()), at_line(last, 0)}, ""};
    }
    const auto target = target_of(content);
    std::string typed;
    const auto length = std::uniform_int_distribution<int>(0, 3)(rng);
    const std::string letters = roll >= 8 ? std::string("[\"=\n]xE\0", 9) : "eshopxitnkrwEl";
    for (int i = 0; i < length; ++i)
        typed += letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(rng)];
    std::size_t begin, end;
    if (target && roll <= 8) {
        begin = std::uniform_int_distribution<std::size_t>(target->first, target->second)(rng);
        end = std::uniform_int_distribution<std::size_t>(begin, target->second)(rng);
        if (roll == 7) typed = pick(rng, kNames);  // a whole name in place of a part
    } else {
        begin = std::uniform_int_distribution<std::size_t>(0, content.size())(rng);
        end = std::uniform_int_distribution<std::size_t>(begin, content.size())(rng);
    }
    const auto at = [&](std::size_t column) {
        return Position{static_cast<std::int64_t>(line), static_cast<std::int64_t>(column)};
    };
    return {Range{at(begin), at(end)}, typed};
}

void expect_same(const std::vector<Finding> &got, const std::vector<Finding> &want, const std::string &text) {
    ASSERT_EQ(got.size(), want.size()) << text;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].rule, want[i].rule) << i << "\n" << text;
        EXPECT_EQ(got[i].span, want[i].span) << i << " " << want[i].message << "\n" << text;
        EXPECT_EQ(got[i].message, want[i].message) << i << "\n" << text;
        EXPECT_EQ(got[i].error, want[i].error);
        EXPECT_EQ(got[i].related, want[i].related) << i << " " << want[i].message << "\n" << text;
        EXPECT_EQ(got[i].fixes, want[i].fixes) << i << " " << want[i].message << "\n" << text;
    }
}

struct Session {
    std::vector<Finding> published;
    ScriptWorkspace workspace{
        [this](const std::string &, std::int64_t, const std::vector<Finding> &f, bool) { published = f; }};
};

// Applies edits one at a time, each followed by a flush, and compares after
// each: the findings with a whole check, and with_index, the definitions and
// the outline with those of a workspace that opened the text afresh.
void run_edits(const std::string &script, int edits, const std::function<TextEdit(const std::string &)> &next,
               bool with_index = true) {
    Session s;
    s.workspace.open(kUri, 0, script);
    for (int round = 1; round <= edits; ++round) {
        const std::string before = *s.workspace.text(kUri);
        const TextEdit edit = next(before);
        s.workspace.change(kUri, round, {edit}, Encoding::utf8);
        s.workspace.flush();
        const std::string &text = *s.workspace.text(kUri);
        expect_same(s.published, check_script(kUri, text), before + "--- edited to ---\n" + text);
        if (::testing::Test::HasFailure()) return;
        if (!with_index) continue;

        Session fresh;
        fresh.workspace.open(kUri, 0, text);
        const auto line = static_cast<std::size_t>(edit.range->start.line);
        const std::string_view content = s.workspace.lines(kUri)->line(text, line);
        const auto same_definitions = [&](std::size_t row, std::size_t column) {
            const auto got = s.workspace.definition(kUri, {row, column});
            const auto want = fresh.workspace.definition(kUri, {row, column});
            ASSERT_EQ(got.size(), want.size()) << text;
            for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].span, want[i].span);
        };
        for (std::size_t column = 0; column <= content.size(); ++column) same_definitions(line, column);
        // Every other link and page where it stands now.
        const LineMap &map = *s.workspace.lines(kUri);
        for (std::size_t row = 0; row < map.lines(); ++row)
            if (const auto target = target_of(map.line(text, row))) same_definitions(row, target->first);
        const auto got = s.workspace.symbols(kUri), want = fresh.workspace.symbols(kUri);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].whole, want[i].whole) << text;
            EXPECT_EQ(got[i].name_span, want[i].name_span);
        }
    }
}

TEST(ScriptEdit, RandomEditsGiveTheFindingsOfAWholeCheck) {
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const std::string script = random_script(rng, 8 + static_cast<int>(seed % 5) * 6);
        run_edits(script, 60, [&](const std::string &text) { return random_edit(rng, text); });
        if (HasFailure()) return;
    }
}

// Line ends typed and taken out above the first page, each followed by an
// edit of a link to it: the first page needs no link wherever it stands.
TEST(ScriptEdit, LineEndsInProseMoveTheFirstPageAndTheLinks) {
    const auto at = [](std::int64_t line, std::int64_t character) { return Position{line, character}; };
    const std::vector<TextEdit> edits = {
        {Range{at(0, 6), at(0, 6)}, "\n\n"},                                   // the link to "a" is on line 7 now
        {Range{at(7, 7), at(7, 8)}, "ax"},   {Range{at(0, 6), at(1, 0)}, ""},  // on line 6
        {Range{at(6, 7), at(6, 9)}, "b"},    {Range{at(1, 0), at(1, 0)}, "\n"}, {Range{at(7, 7), at(7, 8)}, "a"},
    };
    std::size_t next = 0;
    run_edits("Prose.\n[page=\"a\"]\n[goto=\"b\"]\n[endpage]\n[page=\"b\"]\n[goto=\"a\"]\n[endpage]\n",
              static_cast<int>(edits.size()), [&](const std::string &) { return edits[next++]; });
}

// "room " leads every page but the first: broken and mended, it turns them
// all unreachable and back at once; the whole name "room 1" then reaches
// one, and the empty target, which is exit, none.
TEST(ScriptEdit, OneEditTurnsEveryPage) {
    std::string script = "[page=\"start\"]\n[goto=\"room \"]\n[endpage]\n";
    for (int i = 0; i < 3000; ++i) script += "[page=\"room " + std::to_string(i) + "\"]\n[goto=\"exit\"]\n";
    const std::vector<TextEdit> edits = {{Range{{1, 7}, {1, 7}}, "q"},
                                         {Range{{1, 7}, {1, 8}}, ""},
                                         {Range{{1, 12}, {1, 12}}, "1"},
                                         {Range{{1, 7}, {1, 13}}, ""}};
    std::size_t next = 0;
    run_edits(
        script, static_cast<int>(edits.size()), [&](const std::string &) { return edits[next++]; }, false);
}

// The pages a random_page reaches stay reached whatever an edited link
// reaches; a leading part of "exit" reaches no page.
TEST(ScriptEdit, RandomPageAndExitReachAsInAWholeCheck) {
    const std::vector<TextEdit> edits = {{Range{{4, 20}, {4, 20}}, "x"},
                                         {Range{{4, 20}, {4, 21}}, ""},
                                         {Range{{4, 7}, {4, 20}}, "E"},
                                         {Range{{4, 7}, {4, 8}}, "rumour_wolves"}};
    std::size_t next = 0;
    run_edits("[page=\"start\"]\nrandom_page=\"rumour_c\"\n[endpage]\n[page=\"rumour_wolves\"]\n"
              "[goto=\"rumour_cellar\"]\n[endpage]\n[page=\"rumour_cellar\"]\n[goto=\"exit\"]\n[endpage]\n",
              static_cast<int>(edits.size()), [&](const std::string &) { return edits[next++]; });
}

// Enough links that lead nowhere to use up the suggestions' budget: an edit
// near the top that breaks or mends a link moves where it runs out.
TEST(ScriptEdit, SuggestionsRunOutWhereAWholeCheckRunsOutOfThem) {
    std::string script;
    for (int i = 0; i < 2000; ++i) script += "[page=\"keeper_of_room_" + std::to_string(i) + "\"]\n";
    const std::size_t first_link = 2000;
    for (int i = 0; i < 1500; ++i) script += "[goto=\"keeper_of_rum_" + std::to_string(i) + "x\"]\n";
    std::vector<bool> suggested;  // per link that leads nowhere, in line order
    for (const Finding &f : check_script(kUri, script))
        if (f.rule == "link-unknown") suggested.push_back(!f.fixes.empty());
    ASSERT_EQ(suggested.size(), 1500u);
    ASSERT_TRUE(suggested.front());
    ASSERT_FALSE(suggested.back());  // the budget ran out on the way
    // Each check spends the whole budget: two edits, and no index compared.
    run_edits(
        script, 2,
        [&](const std::string &text) {
            const LineMap lines(text);
            const std::string_view line = lines.line(text, first_link);
            const bool broken = line.find("rum") != std::string_view::npos;
            // Mends the first link, then breaks it again.
            const auto begin = static_cast<std::int64_t>(line.find('"') + 1);
            const auto end = static_cast<std::int64_t>(line.rfind('"'));
            const auto row = static_cast<std::int64_t>(first_link);
            return TextEdit{Range{{row, begin}, {row, end}}, broken ? "keeper_of_room_12" : "keeper_of_rum_0x"};
        },
        false);
}

}  // namespace
