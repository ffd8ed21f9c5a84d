// Following pages and links line by line, as the checking pass does: each
// line is tested for a declaration, then for the end of a page, then for one
// link, in that order, and each rule's finding is made here. The whole pass
// over a file and a document's re-check after an edit both walk their lines
// through it, with the page table's answers for the links worked out ahead.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "page_table.h"
#include "passes.h"
#include "script_line.h"
#include "suggest.h"

namespace pagelint {

// What the page table said of the target of a line's closed link (or, in a
// line without one, of its closed random_page): whether a lookup takes it,
// and the names it reaches, positions [first, last) of the table, when the
// warnings need them.
struct LinkAnswer {
    bool accepted = false;
    std::size_t first = 0;
    std::size_t last = 0;
};

class PageWalk {
public:
    // reached: per name, the differences of the ranges links reach, kept by
    // the caller, or none when the caller counts reach itself (finish then
    // makes nothing); suggester: none when link-unknown carries no
    // suggestions; lines_stay: whether the lines walked stay in place until
    // the walk ends (else the open page's name is copied out of its line).
    PageWalk(const PageTable &table, Suggester *suggester, std::vector<std::int64_t> *reached, Findings &out,
             bool lines_stay);

    // Line `number` reads `line` and holds `tags` and the `miscased` tags;
    // answer: the table's for its closed link or random_page, if any;
    // opened: for a declaration, the name as the checking pass shows it
    // (opened_name). Nothing of the line is read but for a finding.
    void line(std::int64_t number, std::string_view line, const LineTags &tags, std::span<const MiscasedTag> miscased,
              LinkAnswer answer, std::string_view opened);

    // What the walk keeps from line `number` without making its findings,
    // so that a walk may begin at any line once given those before it from
    // the last declaration on.
    void skip(std::int64_t number, const LineTags &tags, std::string_view opened);

    // Whether the answers need the names reached (for the warnings).
    static bool wants_reach(const Findings &out);

    // After the last line: page-unreachable, in declaration order, of every
    // page but the one declared on the first line that declares one.
    void finish(std::int64_t first_page_line);

private:
    std::optional<std::string> page() const;
    void open_page(std::int64_t number, std::string_view opened);
    void declared(std::int64_t number, std::string_view opened);
    void link(std::int64_t number, std::string_view line, const Link &link, LinkAnswer answer);

    const PageTable &table_;
    Suggester *suggester_;
    std::vector<std::int64_t> *reached_;
    Findings &out_;
    bool cased_, duplicates_, ambiguous_, reach_;
    bool lines_stay_;
    std::string kept_;          // the open page's name, copied when lines do not stay
    std::string_view current_;  // the open page's name, as the checking pass shows it
    bool page_open_ = false;    // no page is open before the first declaration and after "[endpage]"
    std::int64_t links_ = 0;    // links seen since the last declaration
    std::size_t repeat_ = 0;    // the next repeat of a name not yet reported
};

// The page-unclosed finding of a declaration without a closing quote.
void page_unclosed(Findings &out, std::int64_t line, ByteRange columns);

// The pages no link reaches, given how many links reach each name of the
// table: every first declaration of a name reached by none but the one on
// first_page_line, in line order.
std::vector<const PageTable::Declaration *> unreached_pages(const PageTable &table, std::span<const std::int64_t> reach,
                                                            std::int64_t first_page_line);
// The page-unreachable finding of one of them.
Finding page_unreachable(const PageTable::Declaration &declared);

// The fixes of a link-unknown finding: the suggested names in its place.
void suggest_fixes(Finding &finding, std::span<const std::string_view> names);

}  // namespace pagelint
