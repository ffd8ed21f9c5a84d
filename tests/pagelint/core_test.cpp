// The checker core on scripts in memory: the warnings zal asks for, the
// columns and notes findings carry, rule sets, and the document index.
#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "check_core.h"
#include "lint.h"
#include "page_table.h"
#include "script_input.h"
#include "suggest.h"

namespace {

using namespace pagelint;
using namespace std::string_literals;

// Each event as one short line: findings as
// "LINE:BEGIN-END severity rule 'target' fix:NAME note:LINE".
class Recorder final : public CheckSink {
public:
    std::vector<std::string> events;
    std::vector<Finding> findings;
    void begin_file(std::string_view file) override { events.push_back("begin " + std::string(file)); }
    void unreadable(const ReadFailure &) override { events.push_back("unreadable"); }
    void no_pages() override { events.push_back("no pages"); }
    void finding(const Finding &f) override {
        std::string e = std::to_string(f.line) + ":" + std::to_string(f.columns.begin) + "-" +
                        std::to_string(f.columns.end) + (f.severity == Severity::error ? " error " : " warning ") +
                        std::string(info(f.rule).id);
        if (f.target) e += " '" + *f.target + "'";
        for (const Fix &x : f.fixes) e += " fix:" + x.replacement;
        for (const Related &r : f.related) e += " note:" + std::to_string(r.line);
        events.push_back(e);
        findings.push_back(f);
    }
    void end_file(const FileTotals &t) override {
        events.push_back("end " + std::to_string(t.errors) + "e " + std::to_string(t.warnings) + "w");
    }
    void fatal(Fatal) override { events.push_back("fatal"); }
};

std::vector<std::string> check(const std::string &script, const RuleSet &rules = RuleSet::standard()) {
    Recorder r;
    check_text("s", script, rules, r);
    return r.events;
}

using Events = std::vector<std::string>;

TEST(Core, WarningsOfEachRule) {
    struct Case {
        const char *name;
        std::string script;
        Events events;
    };
    const Case cases[] = {
        // Names compare folded; the note names the first declaration.
        {"duplicate",
         "[page=\"start\"]\n[goto=\"Shop\"]\n[endpage]\n[page=\"shop\"]\n[goto=\"start\"]\n[endpage]\n"
         "[page=\"SHOP\"]\n[goto=\"start\"]\n[endpage]\n",
         {"begin s", "7:7-11 warning page-duplicate 'SHOP' note:4", "end 0e 1w"}},
        // The first page needs no link; a leading part reaches its page.
        {"unreachable",
         "[page=\"start\"]\n[goto=\"HALL\"]\n[goto=\"cel\"]\n[endpage]\n[page=\"hall\"]\n[goto=\"exit\"]\n"
         "[endpage]\n[page=\"cellar\"]\n[goto=\"e\"]\n[endpage]\n[page=\"attic\"]\n[goto=\"start\"]\n[endpage]\n",
         {"begin s", "11:7-12 warning page-unreachable 'attic'", "end 0e 1w"}},
        // Only a leading part of two names is unclear: not a whole name, not
        // a leading part of "exit" (which reaches neither east nor exits).
        {"ambiguous",
         "[page=\"shop\"]\n[goto=\"sho\"]\n[goto=\"SHOP\"]\n[goto=\"e\"]\n[endpage]\n"
         "[page=\"shore\"]\n[goto=\"shop\"]\n[endpage]\n[page=\"east\"]\n[page=\"exits\"]\n[goto=\"ex\"]\n[endpage]\n",
         {"begin s", "2:7-10 warning link-ambiguous 'sho' note:1 note:6", "9:7-11 warning page-unreachable 'east'",
          "10:7-12 warning page-unreachable 'exits'", "end 0e 3w"}},
        // A link reaches where a lookup takes it: an empty target or a
        // leading part of "exit" nowhere, a whole name its own page only. A
        // random_page reaches every page its target leads, but not on a line
        // whose link is the line's one link.
        {"reach",
         "[page=\"start\"]\n[goto=\"\"]\n[goto=\"E\"]\n[goto=\"inn\"]\n[endpage]\n"
         "[page=\"east\"]\n[goto=\"exit\"]\n[endpage]\n[page=\"inn\"]\nrandom_page=\"Rumour\"\n[endpage]\n"
         "[page=\"inn_room\"]\nrandom_page=\"hidden\" [goto=\"exit\"]\n[endpage]\n"
         "[page=\"rumour\"]\n[goto=\"exit\"]\n[endpage]\n[page=\"rumour_wolves\"]\nrandom_page=\"exit\n[endpage]\n"
         "[page=\"hidden\"]\n[goto=\"exit\"]\n[endpage]\n",
         {"begin s", "6:7-11 warning page-unreachable 'east'", "12:7-15 warning page-unreachable 'inn_room'",
          "21:7-13 warning page-unreachable 'hidden'", "end 0e 3w"}},
        // The engine sees no tag in another case, so the page has no link.
        {"tag_case",
         "[page=\"a\"]\n[GOTO=\"a\"]\nsay [Page=\"b\"] random_Page=\"x\"\n[endpage]\n",
         {"begin s", "2:0-7 warning tag-case '[GOTO=\"' fix:[goto=\"",
          "3:4-11 warning tag-case '[Page=\"' fix:[page=\"",
          "3:15-28 warning tag-case 'random_Page=\"' fix:random_page=\"", "4:0-9 error page-no-links", "end 1e 3w"}},
        // The nearest names by folded edit distance, a swap counting once.
        {"suggestions",
         "[page=\"Shop\"]\n[goto=\"shpo\"]\n[goto=\"zzzzzz\"]\n[goto=\"shox\"]\n[goto=\"shot\"]\n"
         "[goto=\"stock\"]\n[endpage]\n[page=\"shot\"]\n[goto=\"shop\"]\n[endpage]\n[page=\"stock\"]\n"
         "[goto=\"shop\"]\n[endpage]\n",
         {"begin s", "2:7-11 error link-unknown 'shpo' fix:Shop", "3:7-13 error link-unknown 'zzzzzz'",
          "4:7-11 error link-unknown 'shox' fix:Shop fix:shot", "end 3e 0w"}},
    };
    for (const Case &c : cases) EXPECT_EQ(check(c.script), c.events) << c.name;
}

// The legacy errors with their columns and pages, in pagelint's order; the
// legacy set asks for no warning and no suggestion.
TEST(Core, LegacyErrorsCarryColumnsAndPages) {
    const std::string script =
        "[page=\"a\"] [goto=\"nowhere\"] [endpage]\n[page=\"b\n  [linkto=\"x\n[goto=\"a\"]\n[page=\"a\"]\n[endpage]\n"
        "[page=\"c\"]\n[goto=\"b\"]\n[endpage]\n";
    Recorder r;
    check_text("s", script, RuleSet::legacy(), r);
    EXPECT_EQ(r.events, (Events{"begin s", "2:0-8 error page-unclosed", "1:28-37 error page-no-links",
                                "1:18-25 error link-unknown 'nowhere'", "3:2-12 error link-unclosed",
                                "6:0-9 error page-no-links", "8:7-8 error link-unknown 'b'", "end 6e 0w"}));
    ASSERT_EQ(r.findings.size(), 6u);
    EXPECT_EQ(r.findings[2].page, std::nullopt);  // after the line's [endpage]
    EXPECT_EQ(r.findings[3].page, "b\n");         // an unclosed declaration's rest of line
    EXPECT_EQ(r.findings[5].page, "c");
    EXPECT_EQ(message_of(r.findings[5]), "page 'b' not found");
}

TEST(Core, RuleSetsTurnRulesOffAndWarningsIntoErrors) {
    const std::string script = "[page=\"a\"]\n[goto=\"a\"]\n[endpage]\n[page=\"A\"]\n[goto=\"shpo\"]\n[endpage]\n"
                               "[page=\"shop\"]\n[goto=\"a\"]\n[endpage]\n";
    EXPECT_EQ(check(script),
              (Events{"begin s", "4:7-8 warning page-duplicate 'A' note:1", "5:7-11 error link-unknown 'shpo' fix:shop",
                      "7:7-11 warning page-unreachable 'shop'", "end 1e 2w"}));
    RuleSet strict = RuleSet::standard();
    strict.enable(*rule_named("page-duplicate"), false);
    strict.warnings_as_errors();
    EXPECT_EQ(check(script, strict), (Events{"begin s", "5:7-11 error link-unknown 'shpo' fix:shop",
                                             "7:7-11 error page-unreachable 'shop'", "end 2e 0w"}));
    EXPECT_EQ(check(script, RuleSet::legacy()), (Events{"begin s", "5:7-11 error link-unknown 'shpo'", "end 1e 0w"}));
    EXPECT_FALSE(rule_named("no-such-rule"));
    for (const RuleInfo &rule : rules()) EXPECT_EQ(info(rule.rule).id, rule.id);
}

// A file, a descriptor and a text give the same events; a folder and a
// script without declarations end without totals.
TEST(Core, EntryPointsAgree) {
    testkit::TempDir dir;
    const std::string script = "[page=\"a\"]\n[goto=\"b\"]\n[GOTO=\"a\"]\n[endpage]\n";
    testkit::write_file(dir.file("s"), script);
    Recorder file, text, descriptor, folder, empty;
    EXPECT_EQ(check_file(dir.file("s"), RuleSet::standard(), file), Outcome::checked);
    check_text(dir.file("s"), script, RuleSet::standard(), text);
    const int fd = open(dir.file("s").c_str(), O_RDONLY);
    check_descriptor(fd, dir.file("s"), RuleSet::standard(), descriptor);
    close(fd);
    EXPECT_EQ(file.events, text.events);
    EXPECT_EQ(file.events, descriptor.events);
    EXPECT_EQ(file.events.size(), 4u);
    EXPECT_EQ(check_file(dir.path().string(), RuleSet::standard(), folder), Outcome::unreadable);
    EXPECT_EQ(folder.events, (Events{"begin " + dir.path().string(), "unreadable"}));
    EXPECT_EQ(check_text("e", "no tags", RuleSet::standard(), empty), Outcome::no_pages);
    EXPECT_EQ(empty.events, (Events{"begin e", "no pages"}));
}

// One checker reused from file to file keeps its buffers and tables, not
// what they held: each check gives the events of a fresh one, whatever came
// before (more names, other rules, a file read in blocks or whole, no pages).
TEST(Core, CheckerReusedGivesTheEventsOfFreshChecks) {
    testkit::TempDir dir;
    std::string big = "[page=\"dup\"]\n[page=\"DUP\"]\n[goto=\"dup\"]\n[endpage]\n";
    for (int i = 0; i < 20000; ++i) {
        const std::string n = std::to_string(i);
        big += "[page=\"room" + n + "\"]\n[GOTO=\"x\"] [goto=\"room" + std::to_string((i + 1) % 20000) + "\"]\n";
        big += i % 10000 == 7 ? "[linkto=\"nowhere_at_all_" + n + "\"]\n[endpage]\n" : "[endpage]\n";
    }
    big += "[page=\"ROOM12\"]\n[append=\"roo\"]\n[endpage]\n";
    ASSERT_GT(big.size(), ScriptInput::small_file);  // read in blocks, once for each pass
    const std::vector<std::string> scripts = {
        big,         "[page=\"a\"]\n[page=\"b\"]\n[goto=\"room1\"]\n[endpage]\n[page=\"c\"]\n[endpage]\n",
        "no tags\n", "[page=\"shop\n[goto=\"shpo\"]\n[page=\"shop\"]\n[endpage]\n",
        big,         "[page=\"a\"]\n[goto=\"b\"]\n[endpage]\n"};
    const RuleSet sets[] = {RuleSet::standard(), RuleSet::legacy()};
    Checker checker;
    for (const RuleSet &rules : sets) {
        for (std::size_t k = 0; k < scripts.size(); ++k) {
            const std::string path = dir.file("s" + std::to_string(k));
            testkit::write_file(path, scripts[k]);
            Recorder fresh, from_file, from_text;
            check_file(path, rules, fresh);
            checker.check_file(path, rules, from_file);
            checker.check_text(path, scripts[k], rules, from_text);
            EXPECT_EQ(from_file.events, fresh.events) << k;
            EXPECT_EQ(from_text.events, fresh.events) << k;
        }
    }
}

TEST(Core, IndexHoldsPagesLinksAndWhatTheyReach) {
    const std::string script = "[page=\"Shop\"]\n  [goto=\"SH\"]\n[endpage]\n[page=\"shore\"] [linkto=\"shop\"]\n"
                               "[nextpage=\"exit\"]\n[page=\"x\n[append=\"open\n[endpage]\n";
    const ScriptIndex index = build_index(script);
    ASSERT_EQ(index.pages.size(), 2u);
    EXPECT_EQ(index.pages[0].name, "Shop");
    EXPECT_EQ(index.pages[0].folded, "shop");
    EXPECT_EQ(index.pages[0].name_columns, (ByteRange{7, 11}));
    EXPECT_EQ(index.pages[0].endpage_line, 3);
    EXPECT_EQ(index.pages[1].line, 4);
    EXPECT_EQ(index.pages[1].endpage_line, std::nullopt);  // the unclosed declaration ends it
    ASSERT_EQ(index.links.size(), 4u);
    const IndexedLink &sh = index.links[0];
    EXPECT_EQ(sh.tag, "[goto=\"");
    EXPECT_EQ(sh.tag_columns, (ByteRange{2, 9}));
    EXPECT_EQ(sh.target_columns, (ByteRange{9, 11}));
    EXPECT_EQ(std::vector<std::size_t>(index.pages_of(sh).begin(), index.pages_of(sh).end()),
              (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(index.pages_of(index.links[1]).size(), 1u);
    EXPECT_TRUE(index.links[2].exit);
    EXPECT_TRUE(index.pages_of(index.links[2]).empty());
    EXPECT_FALSE(index.links[3].closed);
    EXPECT_EQ(index.links[3].target_columns, (ByteRange{9, 9}));
}

// The pages a target reaches (for the unreachable and ambiguous warnings)
// against a linear scan, on names that share long leading parts and bytes
// whose folded and raw orders differ, around the 16-byte heads.
TEST(Core, LeadingRangesAgreeWithLinearScan) {
    const std::string alphabet = "aAbZ[{@`\x7f\x80\xff";
    std::mt19937 random(11);
    const auto word = [&](std::size_t longest) {
        std::string w(random() % (longest + 1), ' ');
        for (char &c : w) c = alphabet[random() % alphabet.size()];
        return w;
    };
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back(i % 3 ? "abababababababab"s.substr(0, random() % 17) + word(6) : word(20));
    PageTable table(true);
    for (std::size_t i = 0; i < names.size(); ++i) table.add({names[i], static_cast<std::int64_t>(i + 1), 0});
    table.sort();
    std::set<std::string> folded;
    for (const auto &n : names) {
        std::string f = n;
        for (char &c : f) c = fold(c);
        folded.insert(f);
    }
    ASSERT_EQ(table.size(), folded.size());
    for (int i = 0; i < 2000; ++i) {
        const std::string &n = names[random() % names.size()];
        const std::string target = i % 2 ? n.substr(0, random() % (n.size() + 1)) + word(1) : word(18);
        std::size_t led = 0;
        for (const auto &f : folded) led += leads(target, f);
        const auto [first, last] = table.leading_range(target);
        ASSERT_EQ(last - first, led) << target;
        for (std::size_t k = first; k < last; ++k) ASSERT_TRUE(leads(target, table.folded(k))) << target;
    }
}

// Suggestions on a large script full of broken links do bounded work: a
// search of every name for every broken link would work out about 2000 x
// 30000 tables. The searches stop once their cells pass the budget, and the
// check gives suggestions for exactly the links one suggester answers
// within it.
TEST(Core, SuggestionsOnManyPagesStayWithinTheirBudget) {
    std::string script;
    std::vector<std::string> pages, targets;
    for (int i = 0; i < 30000; ++i) pages.push_back("room_" + std::to_string(100000 + i) + "_keeper");
    for (int i = 0; i < 2000; ++i) targets.push_back("room_" + std::to_string(100000 + i) + "_keepr");
    for (const auto &p : pages) script += "[page=\"" + p + "\"]\n";
    for (const auto &t : targets) script += "[goto=\"" + t + "\"]\n";

    PageTable table(true);
    for (std::size_t i = 0; i < pages.size(); ++i) table.add({pages[i], static_cast<std::int64_t>(i + 1), 7});
    table.sort();
    Suggester suggester(table);
    std::size_t answered = 0;
    std::uint64_t most = 0;  // the cells of the costliest search
    for (const auto &t : targets) {
        const std::uint64_t before = suggester.cells();
        const auto &names = suggester.nearest(t);
        answered += !names.empty();
        most = std::max(most, suggester.cells() - before);
        if (answered == 1) {
            ASSERT_EQ(names, (std::vector<std::string_view>{pages[0]}));
        }
    }
    EXPECT_GE(most, pages.size());  // each search looks at every name
    EXPECT_LE(suggester.cells(), Suggester::budget + most);
    EXPECT_GT(answered, 0u);
    EXPECT_LT(answered, targets.size());

    Recorder with;
    check_text("big", script, RuleSet::standard(), with);
    ASSERT_EQ(with.findings.size(), 2000u + 29999u);  // the broken links, then the unreached pages
    std::size_t suggested = 0;
    for (const Finding &f : with.findings) suggested += !f.fixes.empty();
    EXPECT_EQ(suggested, answered);
    EXPECT_EQ(with.findings[0].fixes.size(), 1u);
    EXPECT_EQ(with.findings[0].fixes[0].replacement, "room_100000_keeper");
}

}  // namespace
