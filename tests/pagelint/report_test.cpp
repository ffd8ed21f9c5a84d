// Reports on small scripts: declarations, page ends, the four link tags and
// their order, target matching, and lines at the edges of the format.
#include <string>

#include "lint.h"

using namespace std::string_literals;

namespace {

struct Case {
    const char *name;
    std::string script;
    std::string report;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class Report : public testing::TestWithParam<Case> {};

TEST_P(Report, MatchesByteForByte) { EXPECT_EQ(lint::report_of(GetParam().script), GetParam().report); }

const Case cases[] = {
    {"clean_script", "[page=\"a\"]\n[goto=\"a\"]\n[endpage]\n", "No errors\n"},
    {"no_declaration", "hello\n[page=x]\n[goto=\"a\"]\n[endpage]\n", "No pages defined!\n"},
    {"empty_file", "", "No pages defined!\n"},
    // The unclosed declaration is reported first, leaves an empty slot that
    // does not make "lost" valid, and names its page with the line end.
    {"unclosed_declaration", "[page=\"start\"]\n[goto=\"lost\"]\n[endpage]\n[page=\"lost\n[endpage]\n",
     "No ending quote in page declaration at line 4\n"
     "Page 'lost' not found in link at line 2 in page 'start'\n"
     "Page 'lost\n' has no links at line 5\n"
     "3 errors found\n"},
    // Only a declaration resets the link count, so the second end after a
    // page with a link passes.
    {"pages_without_links_and_second_end",
     "[page=\"a\"]\ntext\n[endpage]\n[endpage]\n"
     "[page=\"b\"]\n[goto=\"a\"]\n[endpage]\n[endpage]\n",
     "Page 'a' has no links at line 3\n"
     "Page '<unknown>' has no links at line 4\n"
     "2 errors found\n"},
    {"declaration_link_and_end_on_one_line", "[page=\"a\"] [goto=\"nowhere\"] [endpage]\n[endpage]\n",
     "Page 'a' has no links at line 1\n"
     "Page 'nowhere' not found in link at line 1 in page '<unknown>'\n"
     "2 errors found\n"},
    // goto, linkto, nextpage, append are tried in that order whatever their
    // place in the line; a page whose only link is random_page passes.
    {"link_tags_in_testing_order",
     "[page=\"a\"]\n"
     "[linkto=\"x\"] [goto=\"a\"]\n"
     "[append=\"x\"] [nextpage=\"a\"]\n"
     "[append=\"b\"] [linkto=\"a\"]\n"
     "[linkto=\"m\"]\n"
     "[nextpage=\"n\"]\n"
     "[append=\"o\"]\n"
     "random_page=\"q\" [goto=\"p\"]\n"
     "[endpage]\n"
     "[page=\"r\"]\nrandom_page=\"anything\n[endpage]\n",
     "Page 'm' not found in link at line 5 in page 'a'\n"
     "Page 'n' not found in link at line 6 in page 'a'\n"
     "Page 'o' not found in link at line 7 in page 'a'\n"
     "Page 'p' not found in link at line 8 in page 'a'\n"
     "4 errors found\n"},
    {"two_links_on_one_line",
     "[page=\"a\"]\n[goto=\"a\"] [goto=\"b\"]\n[endpage]\n[page=\"b\"]\n[goto=\"a\"]\n[endpage]\n",
     "Page 'a\"] [goto=\"b' not found in link at line 2 in page 'a'\n"
     "1 errors found\n"},
    {"unclosed_link_still_counts", "[page=\"a\"]\n[goto=\"a\n[endpage]\n",
     "No ending quote in link at line 2 in page 'a'\n"
     "1 errors found\n"},
    {"leading_parts_of_names_and_exit",
     "[page=\"intro\"]\n"
     "[goto=\"intro\"]\n[goto=\"INTRO\"]\n[goto=\"In\"]\n[goto=\"introduction\"]\n"
     "[goto=\"exit\"]\n[goto=\"EXIT\"]\n[goto=\"e\"]\n[goto=\"eXi\"]\n[goto=\"exits\"]\n"
     "[goto=\"\"]\n[endpage]\n",
     "Page 'introduction' not found in link at line 5 in page 'intro'\n"
     "Page 'exits' not found in link at line 10 in page 'intro'\n"
     "2 errors found\n"},
    // Only A to Z fold: '[' and '{', '@' and '`', and Latin-1 letters differ
    // by the same bit as the case of a letter but never match.
    {"only_letters_fold",
     "[page=\"Quay[1]@\"]\n[page=\"\xC4rger\"]\n"
     "[goto=\"qUAY[1]@\"]\n[goto=\"quay{1]@\"]\n[goto=\"QUAY[1]`\"]\n"
     "[goto=\"\xC4RGER\"]\n[goto=\"\xE4rger\"]\n[endpage]\n",
     "Page 'quay{1]@' not found in link at line 4 in page '\xC4rger'\n"
     "Page 'QUAY[1]`' not found in link at line 5 in page '\xC4rger'\n"
     "Page '\xE4rger' not found in link at line 7 in page '\xC4rger'\n"
     "3 errors found\n"},
    // A quote before the tag starts the name: up to the last quote when
    // collecting (so "hi" leads a name but "x" is none), up to the next one
    // when checking.
    {"quote_before_declaration",
     "say \"hi\" [page=\"x\"]\n[endpage]\n"
     "[page=\"y\"]\n[goto=\"hi\"]\n[goto=\"x\"]\n[endpage]\n",
     "Page 'hi' has no links at line 2\n"
     "Page 'x' not found in link at line 5 in page 'y'\n"
     "2 errors found\n"},
    // A page left open is never tested: not at the next declaration, not at
    // the end of the file.
    {"open_pages_are_not_tested", "[page=\"a\"]\n[goto=\"a\"]\n[page=\"b\"]\n[endpage]\n[page=\"c\"]\n",
     "Page 'b' has no links at line 4\n"
     "1 errors found\n"},
    {"last_line_without_line_end", "[page=\"a\"]\n[goto=\"a\"]\n[endpage]\n[page=\"b [endpage]",
     "No ending quote in page declaration at line 4\n"
     "Page 'b [endpage]' has no links at line 4\n"
     "2 errors found\n"},
    // A line ends at a NUL byte as a C string does: the quotes and tags after
    // it are not seen, but the line numbers still count line ends.
    {"nul_bytes",
     "[page=\"ab\0cd\"]\n[goto=\"ab\0cd\"]\n[goto=\"ab\"]\0[goto=\"zz\"]\n"
     "\0 [goto=\"zz\"]\n[endpage]\n[page=\"\0\"]\n[endpage]\n"s,
     "No ending quote in page declaration at line 1\n"
     "No ending quote in page declaration at line 6\n"
     "No ending quote in link at line 2 in page 'ab'\n"
     "Page 'ab' not found in link at line 3 in page 'ab'\n"
     "Page '' has no links at line 7\n"
     "5 errors found\n"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, Report, testing::ValuesIn(cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
