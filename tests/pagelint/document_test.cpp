// A document kept checked while it is edited: after every kind of edit its
// findings and totals are those of a whole check of the new text, and it
// got them without checking the whole text again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_core.h"

namespace {

using namespace pagelint;

class Collected final : public CheckSink {
public:
    std::vector<Finding> findings;
    FileTotals totals;
    Outcome outcome = Outcome::no_pages;
    void begin_file(std::string_view) override {}
    void unreadable(const ReadFailure &) override {}
    void no_pages() override {}
    void finding(const Finding &f) override { findings.push_back(f); }
    void end_file(const FileTotals &t) override { totals = t; }
    void fatal(Fatal) override {}
};

void expect_whole_check(const ScriptDocument &document, const RuleSet &rules, const std::string &why) {
    Collected whole;
    whole.outcome = check_text("s", document.text(), rules, whole);
    EXPECT_EQ(document.outcome(), whole.outcome) << why;
    ASSERT_EQ(document.findings().size(), whole.findings.size()) << why << "\n" << document.text();
    for (std::size_t i = 0; i < whole.findings.size(); ++i)
        EXPECT_EQ(document.findings()[i], whole.findings[i]) << why << ": finding " << i << "\n" << document.text();
    if (whole.outcome != Outcome::checked) return;
    EXPECT_EQ(document.totals().errors, whole.totals.errors) << why;
    EXPECT_EQ(document.totals().warnings, whole.totals.warnings) << why;
    EXPECT_EQ(document.totals().lines, whole.totals.lines) << why;
    EXPECT_EQ(document.totals().pages, whole.totals.pages) << why;
}

const std::string kScript = "Prose before the first page.\n"
                            "[page=\"start\"]\n"
                            "  \"Hello.\" [goto=\"shop\"]\n"
                            "  \"Rumours?\" [linkto=\"rumour\"]\n"
                            "[endpage]\n"
                            "[page=\"shop\"]\n"
                            "  \"Buy.\" [goto=\"sh\"]\n"
                            "[endpage]\n"
                            "[page=\"shore\"]\n"
                            "  \"Back.\" [goto=\"exit\"]\n"
                            "[endpage]\n"
                            "[page=\"rumour_wolves\"]\n"
                            "random_page=\"rumour_\"\n"
                            "[endpage]\n"
                            "[page=\"rumour_cellar\"]\n"
                            "  The cellar.\n"
                            "[endpage]\n";

struct Edit {
    const char *kind;
    std::string find;  // the first place of this text, then the offset in it
    std::size_t offset;
    std::size_t taken;  // bytes taken out there
    std::string replacement;
};

// Every kind of edit an editor makes: each is applied alone to the script,
// and all of them one after another to one document.
const std::vector<Edit> kEdits = {
    {"a letter typed in a link target", "[goto=\"shop\"]", 10, 0, "x"},
    {"a link target taken out", "[goto=\"sh\"]", 7, 2, ""},
    {"a target typed whole", "[linkto=\"rumour\"]", 9, 6, "rumour_cellar"},
    {"a link tag typed into prose", "The cellar.", 4, 0, "[goto=\"start\"] "},
    {"a link tag taken out", "[goto=\"exit\"]", 0, 13, ""},
    {"a tag typed in another case", "The cellar.", 0, 0, "[GOTO=\"x\"] "},
    {"a link's closing quote taken out", "[goto=\"sh\"]", 9, 1, ""},
    {"a page declared", "[page=\"shore\"]", 0, 0, "[page=\"inn\"]\n[endpage]\n"},
    {"a page renamed", "[page=\"shore\"]", 9, 0, "x"},
    {"a page declared again", "[page=\"shore\"]", 7, 5, "SHOP"},
    {"pages declared, one again, and a link to a new one", "[page=\"shore\"]", 0, 0,
     "[page=\"zoo\"]\n[page=\"zoo_b\"]\n[goto=\"zoo_b\"]\n[page=\"shop\"]\n"},
    {"a page removed", "[page=\"shop\"]\n", 0, 14, ""},
    {"a declaration's closing quote taken out", "[page=\"shore\"]", 12, 1, ""},
    {"[endpage] typed", "  The cellar.", 0, 0, "[endpage]\n"},
    {"[endpage] taken out", "[endpage]\n[page=\"shop\"]", 0, 10, ""},
    {"a line split in prose", "Prose before", 5, 0, "\n"},
    {"a line split before a link", "  \"Buy.\"", 8, 0, "\n"},
    {"a line split in a declaration", "[page=\"shore\"]", 9, 0, "\n"},
    {"two lines joined", "[endpage]\n[page=\"shop\"]", 9, 1, " "},
    {"a link's line joined to its page's", "[page=\"start\"]\n", 14, 1, ""},
    {"lines taken out across pages", "  \"Back.\"", 0, 40, ""},
    {"a NUL typed before a tag", "  \"Rumours?\"", 1, 0, std::string(1, '\0')},
    {"a letter in prose", "The cellar.", 4, 0, "x"},
};

std::size_t where(const std::string &text, const Edit &edit) {
    const std::size_t at = text.find(edit.find);
    EXPECT_NE(at, std::string::npos) << edit.kind;
    return at == std::string::npos ? text.size() : at + edit.offset;
}

TEST(ScriptDocument, EachKindOfEditGivesTheFindingsOfAWholeCheckWithoutOne) {
    for (const RuleSet &rules : {RuleSet::standard(), RuleSet::legacy()}) {
        for (const Edit &edit : kEdits) {
            ScriptDocument document("s", rules);
            document.check(kScript);
            const std::size_t at = where(kScript, edit);
            document.edit(at, at + edit.taken, edit.replacement);
            std::string want = kScript;
            want.replace(at, edit.taken, edit.replacement);
            ASSERT_EQ(document.text(), want) << edit.kind;
            expect_whole_check(document, rules, edit.kind);
            EXPECT_EQ(document.whole_checks(), 1) << edit.kind;
        }
    }
}

TEST(ScriptDocument, EditsOneAfterAnotherNeedNoWholeCheck) {
    const RuleSet rules = RuleSet::standard();
    ScriptDocument document("s", rules);
    document.check(kScript);
    for (const Edit &edit : kEdits) {
        if (document.text().find(edit.find) == std::string::npos) continue;  // an earlier edit took it out
        const std::size_t at = where(document.text(), edit);
        document.edit(at, at + edit.taken, edit.replacement);
        expect_whole_check(document, rules, edit.kind);
    }
    EXPECT_EQ(document.whole_checks(), 1);
}

// A page renamed, declared or removed in a script of many: the table
// changes those names in place, not made again, and only the links next to
// the names that changed are looked up again, the others keep their
// answers, moved.
TEST(ScriptDocument, NamesChangedLookUpOnlyTheLinksNextToThem) {
    std::string script;
    for (int i = 0; i < 300; ++i)
        script += "[page=\"room_" + std::to_string(1000 + i) + "\"]\n[goto=\"room_" +
                  std::to_string(1000 + (i + 1) % 300) + "\"]\n[linkto=\"exit\"]\n[endpage]\n";
    const RuleSet rules = RuleSet::standard();
    const std::vector<Edit> edits = {
        {"a page renamed", "[page=\"room_1150\"]", 12, 0, "x"},
        {"a page declared", "[page=\"room_1150\"]", 0, 0, "[page=\"room_1150b\"]\n[goto=\"exit\"]\n[endpage]\n"},
        {"a page removed", "[page=\"room_1150\"]\n", 0, 17, ""},
    };
    for (const Edit &edit : edits) {
        ScriptDocument document("s", rules);
        document.check(script);
        const std::int64_t before = document.lookups();
        ASSERT_EQ(before, 600);
        const std::size_t at = where(script, edit);
        document.edit(at, at + edit.taken, edit.replacement);
        expect_whole_check(document, rules, edit.kind);
        // The links to it and to its neighbours in name order, the lines typed.
        EXPECT_LE(document.lookups() - before, 10) << edit.kind;
        EXPECT_EQ(document.whole_checks(), 1);
        EXPECT_EQ(document.table_builds(), 1) << edit.kind;
    }
}

// The document's index against one made afresh from its text.
void expect_index(const ScriptDocument &document, const std::string &why) {
    const ScriptIndex &got = document.index();
    const ScriptIndex want = build_index(document.text());
    ASSERT_EQ(got.pages.size(), want.pages.size()) << why;
    for (std::size_t i = 0; i < want.pages.size(); ++i) {
        EXPECT_EQ(got.pages[i].name, want.pages[i].name) << why;
        EXPECT_EQ(got.pages[i].line, want.pages[i].line) << why;
        EXPECT_EQ(got.pages[i].name_columns, want.pages[i].name_columns) << why;
        EXPECT_EQ(got.pages[i].endpage_line, want.pages[i].endpage_line) << why;
    }
    ASSERT_EQ(got.links.size(), want.links.size()) << why;
    for (std::size_t i = 0; i < want.links.size(); ++i) {
        EXPECT_EQ(got.links[i].line, want.links[i].line) << why;
        EXPECT_EQ(got.links[i].target, want.links[i].target) << why;
        EXPECT_EQ(got.links[i].target_columns, want.links[i].target_columns) << why;
        EXPECT_EQ(got.links[i].first, want.links[i].first) << why;
        EXPECT_EQ(got.links[i].last, want.links[i].last) << why;
    }
    ASSERT_EQ(got.randoms.size(), want.randoms.size()) << why;
    for (std::size_t i = 0; i < want.randoms.size(); ++i) {
        EXPECT_EQ(got.randoms[i].line, want.randoms[i].line) << why;
        EXPECT_EQ(got.randoms[i].first, want.randoms[i].first) << why;
        EXPECT_EQ(got.randoms[i].last, want.randoms[i].last) << why;
    }
    EXPECT_EQ(got.sorted, want.sorted) << why;
}

// Each kind of edit in the middle of a script of many pages walks again
// only the lines it touched, the rest of their page, and the links whose
// answers changed, not the 900 lines that hold a tag; the index kept
// follows it.
TEST(ScriptDocument, AnEditWalksOnlyTheLinesItChanges) {
    std::string script;
    for (int i = 0; i < 300; ++i)
        script += "[page=\"room_" + std::to_string(1000 + i) + "\"]\nThe keeper.\n  [goto=\"room_" +
                  std::to_string(1000 + (i * 7 + 1) % 300) + "\"]\n[endpage]\n";
    const RuleSet rules = RuleSet::standard();
    const std::vector<Edit> edits = {
        {"a letter typed in a link target", "[goto=\"room_1151\"]", 10, 0, "x"},
        {"a link tag typed into prose", "[page=\"room_1150\"]\nThe", 18, 0, "[goto=\"room_1003\"] "},
        {"[endpage] typed", "[page=\"room_1150\"]\nThe", 18, 0, "[endpage] "},
        {"a page declared", "[page=\"room_1150\"]\nThe", 18, 0, "[page=\"room_new\"]\n"},
        {"a page renamed", "[page=\"room_1150\"]", 12, 0, "x"},
        {"a page removed", "[page=\"room_1150\"]\n", 0, 18, ""},
        {"a line split before a link", "  [goto=\"room_1151\"]", 1, 0, "\n"},
        {"two lines joined", "[page=\"room_1150\"]\nThe keeper.\n", 30, 1, ""},
        {"a line end in prose", "[page=\"room_1150\"]\nThe", 21, 0, "\n"},
    };
    for (const Edit &edit : edits) {
        ScriptDocument document("s", rules);
        document.check(script);
        document.index();
        const std::int64_t before = document.lines_walked();
        ASSERT_EQ(before, 900);
        const std::size_t at = where(script, edit);
        document.edit(at, at + edit.taken, edit.replacement);
        expect_whole_check(document, rules, edit.kind);
        EXPECT_LE(document.lines_walked() - before, 8) << edit.kind;
        // The index changed where the edit changed it, not made again.
        expect_index(document, edit.kind);
        EXPECT_EQ(document.index_builds(), 1) << edit.kind;
    }
}

// Links leading nowhere keep their suggestion searches through an edit of
// names that cannot change what they find: only the search of a target the
// edit broke is made, and those near a name put in are made again.
TEST(ScriptDocument, NamesChangedSearchAgainOnlyTheSuggestionsTheyCanChange) {
    std::string script;
    for (int i = 0; i < 300; ++i)
        script += "[page=\"room_" + std::to_string(1000 + i) + "\"]\n[goto=\"room_" +
                  std::to_string(1000 + (i + 1) % 300) + "\"]\n[endpage]\n";
    for (const char *broken : {"cellar_1", "cellar_2", "cellar_3"})
        script += "[goto=\"" + std::string(broken) + "\"]\n";
    const RuleSet rules = RuleSet::standard();
    const struct {
        Edit edit;
        std::int64_t searches;
    } cases[] = {
        {{"a page renamed: the links to it lead nowhere", "[page=\"room_1150\"]", 7, 0, "x"}, 1},
        {{"a page removed: the same", "[page=\"room_1150\"]\n", 0, 17, ""}, 1},
        {{"a page declared far from every target", "[page=\"room_1150\"]", 0, 0, "[page=\"attic\"]\n"}, 0},
        {{"a page declared near the targets", "[page=\"room_1150\"]", 0, 0, "[page=\"cellar_9\"]\n"}, 3},
    };
    for (const auto &[edit, searches] : cases) {
        ScriptDocument document("s", rules);
        document.check(script);
        const std::int64_t before = document.suggestion_searches();
        ASSERT_EQ(before, 3);
        const std::size_t at = where(script, edit);
        document.edit(at, at + edit.taken, edit.replacement);
        expect_whole_check(document, rules, edit.kind);
        EXPECT_EQ(document.suggestion_searches() - before, searches) << edit.kind;
    }
}

// Enough links leading nowhere that the suggestions' budget runs out part
// way: names changed in place change what the searches kept cost, and the
// budget runs out where a whole check runs out of it.
TEST(ScriptDocument, NamesChangedSpendTheSuggestionsBudgetAsAWholeCheck) {
    std::string script;
    for (int i = 0; i < 2000; ++i) script += "[page=\"keeper_of_room_" + std::to_string(i) + "\"]\n";
    for (int i = 0; i < 1500; ++i) script += "[goto=\"keeper_of_rum_" + std::to_string(i) + "x\"]\n";
    const RuleSet rules = RuleSet::standard();
    ScriptDocument document("s", rules);
    document.check(script);
    // Two hundred names out at once and back, which moves where the budget
    // runs out by many searches.
    const std::size_t from = script.find("[page=\"keeper_of_room_100\"]");
    const std::string many = script.substr(from, script.find("[page=\"keeper_of_room_300\"]") - from);
    const std::vector<Edit> edits = {
        {"pages removed", many, 0, many.size(), ""},
        {"pages declared", "[page=\"keeper_of_room_300\"]", 0, 0, many},
        {"a page renamed", "[page=\"keeper_of_room_5\"]", 22, 0, "zz"},
        {"a page removed", "[page=\"keeper_of_room_7\"]\n", 0, 25, ""},
        {"a page declared", "[page=\"keeper_of_room_9\"]", 0, 0, "[page=\"keeper_of_rooms_and_halls\"]\n"},
    };
    for (const Edit &edit : edits) {
        const std::size_t at = where(document.text(), edit);
        document.edit(at, at + edit.taken, edit.replacement);
        expect_whole_check(document, rules, edit.kind);
    }
    EXPECT_EQ(document.table_builds(), 1);
}

// The text declares no page until an edit types one, then none again; an
// edit at or past the end and one whose end comes before its start.
TEST(ScriptDocument, PagesComeAndGoAndRangesAreClamped) {
    const RuleSet rules = RuleSet::standard();
    ScriptDocument document("s", rules);
    document.check("no tags here\n");
    EXPECT_EQ(document.outcome(), Outcome::no_pages);
    document.edit(0, 0, "[page=\"a\"]\n[goto=\"b\"]\n");
    expect_whole_check(document, rules, "declared");
    document.edit(1000, 2000, "[endpage]");
    expect_whole_check(document, rules, "typed past the end");
    document.edit(11, 3, "[page=\"b\"]");
    expect_whole_check(document, rules, "end before start");
    document.edit(0, document.text().size(), "");
    expect_whole_check(document, rules, "all taken out");
    EXPECT_EQ(document.outcome(), Outcome::no_pages);
    EXPECT_EQ(document.whole_checks(), 1);
}

// The index after edits is the one a fresh check makes.
TEST(ScriptDocument, IndexFollowsTheEdits) {
    ScriptDocument document("s", RuleSet::standard());
    document.check(kScript);
    for (const Edit &edit : kEdits) {
        if (document.text().find(edit.find) == std::string::npos) continue;
        document.index();  // kept, for the edit to change
        const std::size_t at = where(document.text(), edit);
        document.edit(at, at + edit.taken, edit.replacement);
        expect_index(document, edit.kind);
    }
}

}  // namespace
