// Each kind of finding in each format: a table of small scripts, the text
// report compared line for line, the JSON and SARIF documents read back;
// and the bundled sample's report.
#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "zal_run.h"

namespace {

using nlohmann::json;

// One finding as every format must give it. Its line counts from 1, and its severity is the one
// reported, so a warning under --werror is written here as an error. Notes are pairs of line and
// message, and rows without any can leave them out.
struct Expected {
    std::int64_t line;
    std::string severity;
    std::string rule;
    std::string message;
    std::vector<std::pair<std::int64_t, std::string>> notes = {};
};

// The script is checked alone, with the options put before the format. The name serves only to
// identify the row in a failure message.
struct Case {
    std::string name;
    std::string script;
    std::vector<Expected> findings;
    std::vector<std::string> options = {};
};

// Each row lists all findings of its script in report order and is run by the text, JSON and SARIF
// tests alike. A script must therefore avoid side findings: in the link-ambiguous row, for
// instance, room and rope both link back to a, and the link 'ro' counts as reaching both, so
// neither is reported as unreachable.
const std::vector<Case> cases = {
    {"page-unclosed",
     "[page=\"a]\n[goto=\"exit\"]\n[endpage]\n",
     {{1, "error", "page-unclosed", "page declaration has no closing quote"}}},
    {"page-no-links", "[page=\"a\"]\n[endpage]\n", {{2, "error", "page-no-links", "page 'a' ends without a link"}}},
    // The name of an unclosed declaration runs to the line end, shown escaped.
    {"page-no-links after an unclosed declaration",
     "[page=\"a\n[endpage]\n",
     {{1, "error", "page-unclosed", "page declaration has no closing quote"},
      {2, "error", "page-no-links", "page 'a\\n' ends without a link"}}},
    {"link-unclosed",
     "[page=\"a\"]\n[goto=\"b\n[endpage]\n",
     {{2, "error", "link-unclosed", "link has no closing quote"}}},
    {"link-unknown",
     "[page=\"shop\"]\n[goto=\"shpo\"]\n[endpage]\n",
     {{2, "error", "link-unknown", "page 'shpo' not found; did you mean 'shop'?"}}},
    {"page-duplicate",
     "[page=\"inn\"]\n[goto=\"exit\"]\n[endpage]\n[page=\"INN\"]\n[goto=\"inn\"]\n[endpage]\n",
     {{4, "warning", "page-duplicate", "page 'INN' is declared again", {{1, "first declared here"}}}}},
    {"page-duplicate under --werror",
     "[page=\"inn\"]\n[goto=\"exit\"]\n[endpage]\n[page=\"INN\"]\n[goto=\"inn\"]\n[endpage]\n",
     {{4, "error", "page-duplicate", "page 'INN' is declared again", {{1, "first declared here"}}}},
     {"--werror"}},
    {"page-unreachable",
     "[page=\"a\"]\n[goto=\"exit\"]\n[endpage]\n[page=\"b\"]\n[goto=\"a\"]\n[endpage]\n",
     {{4, "warning", "page-unreachable", "page 'b' is reached by no link"}}},
    // A target accepted as exit reaches no page; random_page reaches every
    // page its target leads.
    {"page-unreachable: exit and random_page",
     "[page=\"a\"]\n[goto=\"\"]\n[goto=\"e\"]\nrandom_page=\"rumour\"\n[endpage]\n[page=\"east\"]\n[goto=\"a\"]\n"
     "[endpage]\n[page=\"rumour_wolves\"]\n[goto=\"a\"]\n[endpage]\n",
     {{6, "warning", "page-unreachable", "page 'east' is reached by no link"}}},
    {"page-unreachable turned off",
     "[page=\"a\"]\n[goto=\"exit\"]\n[endpage]\n[page=\"b\"]\n[goto=\"a\"]\n[endpage]\n",
     {},
     {"-W", "no-page-unreachable"}},
    {"link-ambiguous",
     "[page=\"a\"]\n[goto=\"ro\"]\n[endpage]\n[page=\"room\"]\n[goto=\"a\"]\n[endpage]\n"
     "[page=\"rope\"]\n[goto=\"a\"]\n[endpage]\n",
     {{2,
       "warning",
       "link-ambiguous",
       "link 'ro' is a leading part of more than one page name",
       {{4, "may lead to 'room'"}, {7, "may lead to 'rope'"}}}}},
    {"tag-case",
     "[page=\"a\"]\n[GOTO=\"exit\"]\n[goto=\"exit\"]\n[endpage]\n",
     {{2, "warning", "tag-case", "tag '[GOTO=\"' is not recognised in this case; write '[goto=\"'"}}},
};

// Every call has a folder of its own holding only s.txt, so runs share nothing and the path in
// each report is known.
testkit::Outcome check_case(const Case &c, const std::string &format) {
    testkit::TempDir dir;
    testkit::write_file(dir.file("s.txt"), c.script);
    std::vector<std::string> args = c.options;
    args.push_back("--format=" + format);
    args.push_back("s.txt");
    return zal_test::check(dir, args);
}

// The status follows from the table: one error gives 1, while warnings alone or no finding give 0.
// Rows with --werror need no special treatment, as their severity is already "error".
int status_of(const Case &c) {
    for (const Expected &e : c.findings)
        if (e.severity == "error") return 1;
    return 0;
}

// A SARIF region's place as the text report writes it: LINE:COLUMN.
std::string line_and_column(const json &location) {
    const json &region = location["physicalLocation"]["region"];
    // The get<int> is needed because std::to_string does not take a json value.
    return std::to_string(region["startLine"].get<int>()) + ":" + std::to_string(region["startColumn"].get<int>());
}

// Each finding and note at the line and column the SARIF log gives it.
TEST(CheckFindings, TextReport) {
    for (const Case &c : cases) {
        // The table holds no columns, so they are taken from the SARIF log. The text report is
        // thereby tested for agreeing with the log, and the lines of both against the table.
        const json results = json::parse(check_case(c, "sarif").out)["runs"][0]["results"];
        // The loop below indexes the results by the table's findings, so a difference in number
        // has to end the test here.
        ASSERT_EQ(results.size(), c.findings.size()) << c.name;
        std::string expected;
        std::int64_t errors = 0, warnings = 0;
        for (std::size_t i = 0; i < c.findings.size(); ++i) {
            const Expected &e = c.findings[i];
            const json &result = results[i];
            ASSERT_EQ(result["locations"][0]["physicalLocation"]["region"]["startLine"], e.line) << c.name;
            // For the link-unknown row this builds: s.txt:2:8: error: page 'shpo' not found; did
            // you mean 'shop'? [link-unknown]
            expected += "s.txt:" + line_and_column(result["locations"][0]) + ": " + e.severity + ": " + e.message +
                        " [" + e.rule + "]\n";
            for (std::size_t k = 0; k < e.notes.size(); ++k) {
                const json &note = result["relatedLocations"][k];
                ASSERT_EQ(note["physicalLocation"]["region"]["startLine"], e.notes[k].first) << c.name;
                // Notes follow directly after their finding and carry no rule in brackets.
                expected += "s.txt:" + line_and_column(note) + ": note: " + e.notes[k].second + "\n";
            }
            // The conditional yields the variable itself, so the increment counts in errors or in
            // warnings.
            ++(e.severity == "error" ? errors : warnings);
        }
        // Only a count of exactly 1 takes the singular, so a single warning gives "0 errors, 1
        // warning in 1 file".
        expected += "zal check: " + std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") +
                    std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings") + " in 1 file\n";
        const auto o = check_case(c, "text");
        EXPECT_EQ(o.status, status_of(c)) << c.name;
        EXPECT_EQ(o.out, "") << c.name;
        // The whole text is compared, so an extra line, a missing one or another order fails as
        // well.
        EXPECT_EQ(o.err, expected) << c.name;
    }
}

TEST(CheckFindings, TheBundledSampleGivesItsReport) {
    const std::string folder = std::string(SOURCE_DIR) + "/samples/scripts";
    // Run from inside the folder, so the report shows the bare file name whatever the place of the
    // source tree.
    const auto o = zal_test::run({{"check", "innkeeper.txt"}, folder, "", {}});
    EXPECT_EQ(o.status, 1);
    // The expected report is a file beside the sample; a change to a message or to the sample has
    // to be made there too.
    EXPECT_EQ(o.err, testkit::read_file(folder + "/innkeeper.check"));
}

TEST(CheckFindings, JsonReport) {
    for (const Case &c : cases) {
        const auto o = check_case(c, "json");
        EXPECT_EQ(o.status, status_of(c)) << c.name;
        const json report = json::parse(o.out);
        ASSERT_EQ(report["files"].size(), 1u);
        const json &file = report["files"][0];
        // Paths and messages are objects with a "text" member, which leaves room for another form
        // when the bytes are not UTF-8.
        EXPECT_EQ(file["file"], json({{"text", "s.txt"}}));
        EXPECT_EQ(file["status"], "checked");
        ASSERT_EQ(file["findings"].size(), c.findings.size()) << c.name;
        for (std::size_t i = 0; i < c.findings.size(); ++i) {
            const Expected &e = c.findings[i];
            const json &f = file["findings"][i];
            EXPECT_EQ(f["line"], e.line) << c.name;
            EXPECT_EQ(f["severity"], e.severity) << c.name;
            EXPECT_EQ(f["rule"], e.rule) << c.name;
            EXPECT_EQ(f["message"]["text"], e.message) << c.name;
            // The table has no byte offsets, so only their order is checked here; their values are
            // tested with the columns further down.
            EXPECT_LE(f["range"]["begin"], f["range"]["end"]) << c.name;
            // In JSON the list of notes is present even when it is empty, so its size can be asked
            // for directly.
            ASSERT_EQ(f["related"].size(), e.notes.size()) << c.name;
            for (std::size_t k = 0; k < e.notes.size(); ++k) {
                EXPECT_EQ(f["related"][k]["line"], e.notes[k].first) << c.name;
                EXPECT_EQ(f["related"][k]["message"]["text"], e.notes[k].second) << c.name;
            }
        }
        EXPECT_EQ(report["summary"]["files"], 1);
    }
}

TEST(CheckFindings, SarifReport) {
    for (const Case &c : cases) {
        const auto o = check_case(c, "sarif");
        EXPECT_EQ(o.status, status_of(c)) << c.name;
        const json log = json::parse(o.out);
        EXPECT_EQ(log["version"], "2.1.0");
        const json &run = log["runs"][0];
        EXPECT_EQ(run["tool"]["driver"]["version"], ZAL_VERSION_TEXT);
        // Declares the unit of all columns in the log: code points, and not UTF-16 units, which
        // would count a character such as 🐺 twice.
        EXPECT_EQ(run["columnKind"], "unicodeCodePoints");
        const json &rules = run["tool"]["driver"]["rules"];
        ASSERT_EQ(run["results"].size(), c.findings.size()) << c.name;
        for (std::size_t i = 0; i < c.findings.size(); ++i) {
            const Expected &e = c.findings[i];
            const json &r = run["results"][i];
            EXPECT_EQ(r["ruleId"], e.rule) << c.name;
            // A result names its rule twice, by id and by its place in the driver's list. The two
            // have to agree, so the list cannot be reordered without the indexes.
            EXPECT_EQ(rules[r["ruleIndex"].get<std::size_t>()]["id"], e.rule) << c.name;
            EXPECT_EQ(r["level"], e.severity) << c.name;
            EXPECT_EQ(r["message"]["text"], e.message) << c.name;
            const json &place = r["locations"][0]["physicalLocation"];
            // The path is relative, and uriBaseId names the base it is resolved against.
            EXPECT_EQ(place["artifactLocation"], json({{"uri", "s.txt"}, {"uriBaseId", "SRCROOT"}})) << c.name;
            EXPECT_EQ(place["region"]["startLine"], e.line) << c.name;
            // relatedLocations is left out when a finding has no notes. The member is asked for
            // first, because reading a missing key of a const json is undefined.
            EXPECT_EQ(r.contains("relatedLocations") ? r["relatedLocations"].size() : 0u, e.notes.size()) << c.name;
        }
    }
}

// The invocation tells consumers that read no notifications whether the run
// failed: its exit code is the process's, and an input not checked makes it
// unsuccessful.
TEST(CheckFindings, SarifInvocationIsTheRunsOutcome) {
    testkit::TempDir dir;
    testkit::write_file(dir.file("clean.txt"), "[page=\"a\"]\n[goto=\"exit\"]\n[endpage]\n");
    testkit::write_file(dir.file("broken.txt"), "[page=\"a\"]\n[goto=\"nowhere\"]\n[endpage]\n");
    // Left empty, so that it is a folder in which nothing matches.
    std::filesystem::create_directory(dir.file("notes"));
    const struct {
        std::vector<std::string> inputs;
        int status;
    } cases[] = {
        {{"clean.txt"}, 0},
        {{"broken.txt"}, 1},
        {{"missing.txt"}, 2},
        {{"broken.txt", "missing.txt"}, 2},
        {{"clean.txt", "notes"}, 2},  // a folder without a matching file
        {{"*.md"}, 2},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args{"--format=sarif"};
        args.insert(args.end(), c.inputs.begin(), c.inputs.end());
        const auto o = zal_test::check(dir, args);
        // The log must be complete enough to parse even in the rows that end with 2.
        const json invocation = json::parse(o.out)["runs"][0]["invocations"][0];
        EXPECT_EQ(o.status, c.status) << c.inputs.back();
        EXPECT_EQ(invocation["exitCode"], o.status) << c.inputs.back();
        // Errors in a script are a result and not a failure of the run, so status 1 still counts
        // as successful and only 2 does not.
        EXPECT_EQ(invocation["executionSuccessful"], o.status != 2) << c.inputs.back();
    }
}

// Byte ranges of JSON become character columns in SARIF, counted from 1.
TEST(CheckFindings, SarifColumnsCountCharacters) {
    testkit::TempDir dir;
    // The same link stands on two lines, with two-byte characters after it on the first and before
    // it on the second. Only those before it may move its column.
    testkit::write_file(dir.file("s.txt"), "[page=\"a\"]\n[goto=\"nowhere\"] ««\n«« [goto=\"nowhere\"]\n[endpage]\n");
    const json report = json::parse(zal_test::check(dir, {"--format=json", "s.txt"}).out);
    const json log = json::parse(zal_test::check(dir, {"--format=sarif", "s.txt"}).out);
    const json &findings = report["files"][0]["findings"];
    const json &results = log["runs"][0]["results"];
    ASSERT_EQ(findings.size(), 2u);
    ASSERT_EQ(results.size(), 2u);
    const auto columns = [&](std::size_t i) {
        const json &region = results[i]["locations"][0]["physicalLocation"]["region"];
        return std::pair{region["startColumn"].get<int>(), region["endColumn"].get<int>()};
    };
    // Offsets count bytes from the start of the line, beginning with 0. The first link's target
    // begins at byte 7, which is column 8, since there are only ASCII characters before it.
    const int begin = findings[0]["range"]["begin"], end = findings[0]["range"]["end"];
    EXPECT_EQ(columns(0), std::pair(begin + 1, end + 1));
    // Two characters of two bytes each come before the second link.
    EXPECT_EQ(findings[1]["range"]["begin"], begin + 5);
    // The two « and the space take 5 bytes but are 3 characters, so the second target begins at
    // byte 12 and column 11.
    EXPECT_EQ(columns(1), std::pair(begin + 1 + 3, end + 1 + 3));
}

// The text report's column counts the characters before the link's target
// as the SARIF log does: a well-formed sequence is one, and so is each byte
// of a broken one.
TEST(CheckFindings, TextColumnsCountCharacters) {
    // A column is 8 plus the characters in front of the tag. The sequence cut short shows the
    // count for broken bytes: two single bytes and a space make 3, so 11.
    const struct {
        const char *before;  // the link's line, up to its tag
        int column;          // of the target, after `[goto="`
    } lines[] = {
        {"", 8},
        {"\t", 9},
        {"«« ", 11},             // two bytes each
        {"日本 ", 11},           // three
        {"🐺 ", 10},              // four
        {"\xff ", 10},           // not UTF-8
        {"\xe6\x97 ", 11},       // a sequence cut short
        {"é[page=\"b\"] ", 20},  // a tag that is not the finding's
    };
    std::string script = "[page=\"a\"]\n";
    for (const auto &line : lines) script += std::string(line.before) + "[goto=\"nowhere\"]\n";
    script += "[endpage]\n";
    testkit::TempDir dir;
    testkit::write_file(dir.file("s.txt"), script);
    const std::string text = zal_test::check(dir, {"s.txt"}).err;
    const json results = json::parse(zal_test::check(dir, {"--format=sarif", "s.txt"}).out)["runs"][0]["results"];
    // Each search goes on from the last place found, so the findings must also come in line order.
    std::size_t at = 0;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const std::string place =
            "s.txt:" + std::to_string(i + 2) + ":" + std::to_string(lines[i].column) + ": error: ";
        const std::size_t found = text.find(place, at);
        EXPECT_NE(found, std::string::npos) << place << "\n" << text;
        // After a miss the position is kept; searching on from npos would make all later rows fail
        // too.
        at = found == std::string::npos ? at : found;
        // The rule is compared along with the line because the last row also declares a page
        // there, which could bring a finding of its own.
        const auto link = std::find_if(results.begin(), results.end(), [&](const json &r) {
            return r["locations"][0]["physicalLocation"]["region"]["startLine"] == i + 2 &&
                   r["ruleId"] == "link-unknown";
        });
        // Ends the test before the iterator is used, as end() must not be dereferenced.
        ASSERT_NE(link, results.end()) << i;
        EXPECT_EQ((*link)["locations"][0]["physicalLocation"]["region"]["startColumn"], lines[i].column) << i;
    }
}

// Names and paths that are not UTF-8 go to JSON as base64 bytes, to SARIF
// percent-encoded or with replacement characters, and to text as they are.
TEST(CheckFindings, NamesThatAreNotUtf8) {
    testkit::TempDir dir;
    // The bytes 0xff and 0xfe occur nowhere in UTF-8, so neither the file name nor the link's
    // target can be taken for text. The file system has to accept such a name.
    testkit::write_file(dir.file("\xff.txt"), "[page=\"a\"]\n[goto=\"\xfe\"]\n[endpage]\n");
    const json report = json::parse(zal_test::check(dir, {"--format=json", "\xff.txt"}).out);
    const json &file = report["files"][0];
    EXPECT_EQ(file["file"], json({{"bytes", "/y50eHQ="}}));
    // The form is chosen for each string by itself: within one finding the target is given as
    // bytes while the page name stays text.
    EXPECT_EQ(file["findings"][0]["target"], json({{"bytes", "/g=="}}));
    EXPECT_EQ(file["findings"][0]["page"], json({{"text", "a"}}));
    // A message that quotes the target takes over its broken byte, so the message as a whole goes
    // out as bytes.
    EXPECT_EQ(file["findings"][0]["message"],
              json({{"bytes", "cGFnZSAn/icgbm90IGZvdW5kOyBkaWQgeW91IG1lYW4gJ2EnPw=="}}));
    const json log = json::parse(zal_test::check(dir, {"--format=sarif", "\xff.txt"}).out);
    const json &result = log["runs"][0]["results"][0];
    // The three bytes are U+FFFD in UTF-8, one replacement character for the one bad byte.
    EXPECT_EQ(result["message"]["text"], "page '\xef\xbf\xbd' not found; did you mean 'a'?");
    EXPECT_EQ(result["locations"][0]["physicalLocation"]["artifactLocation"]["uri"], "%FF.txt");
    EXPECT_TRUE(zal_test::check(dir, {"\xff.txt"}).err.starts_with("\xff.txt:2:8: error: page '\xfe' not found;"));
}

// The findings of a file are written as they come: the document is laid out
// as the whole of it is by dump(2), across files of every status, and a file
// of many findings costs the JSON report no more memory than the SARIF log.
TEST(CheckFindings, JsonOfManyFindingsIsWrittenAsTheyCome) {
    testkit::TempDir dir;
#if defined(__SANITIZE_ADDRESS__)
    constexpr int links = 2000;  // at the sanitizer's pace
#else
    constexpr int links = 20000;
#endif
    // No page has these names, so every link gives one error, and the numbers keep the targets
    // apart.
    std::string many = "[page=\"start\"]\n";
    for (int i = 0; i < links; ++i) many += "[goto=\"q" + std::to_string(i) + "\"]\n";
    many += "[endpage]\n";
    testkit::write_file(dir.file("many.txt"), many);
    testkit::write_file(dir.file("clean.txt"), "[page=\"a\"]\n[goto=\"exit\"]\n[endpage]\n");
    testkit::write_file(dir.file("empty.txt"), "no tags\n");
    // The shell's test at the end succeeds only if the check ended with 1, the status for errors
    // found, so a run that broke off early is not measured as a cheap one.
    const long json_peak = zal_test::peak_kb(dir, "\"$ZAL\" check --format=json many.txt > out; [ $? = 1 ]");
    const long sarif_peak = zal_test::peak_kb(dir, "\"$ZAL\" check --format=sarif many.txt > out; [ $? = 1 ]");
    // Both figures have to be there before they are compared, as a zero would make the comparison
    // meaningless.
    ASSERT_GT(json_peak, 0);
    ASSERT_GT(sarif_peak, 0);
    // JSON may take up to one and a half times the memory of SARIF: against 20000 KB it has to
    // stay below 30000 KB. Multiplying before dividing keeps the integer arithmetic exact to
    // within 1 KB.
    EXPECT_LT(json_peak, sarif_peak * 3 / 2) << json_peak << " KB against " << sarif_peak << " KB";

    // The large file stands first and last, with small, tagless and missing ones between, so three
    // jobs finish out of order while the report has to keep the order of the inputs.
    const auto o = zal_test::check(
        dir, {"--format=json", "-j", "3", "many.txt", "clean.txt", "empty.txt", "missing.txt", "many.txt"});
    EXPECT_EQ(o.status, 2);
    // ordered_json keeps the members in the order they were written. Plain json sorts them by
    // name, and its dump would differ from any document not sorted that way.
    const auto whole = nlohmann::ordered_json::parse(o.out);
    EXPECT_EQ(whole["files"][0]["findings"].size(), std::size_t{links});
    // Index 4 is the second many.txt, since the missing file has an entry too.
    EXPECT_EQ(whole["files"][4]["errors"], links);
    // The comparison is byte for byte, with the newline that dump does not add. EXPECT_TRUE is
    // used because EXPECT_EQ would print both large documents on a mismatch.
    EXPECT_TRUE(o.out == whole.dump(2) + "\n");
}

}  // namespace
