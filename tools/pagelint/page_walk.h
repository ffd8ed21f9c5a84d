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

// What the page table said of a closed link's target: whether a lookup
// takes it, and the name it is in whole (PageTable::npos if none).
struct LinkAnswer {
    bool accepted = false;
    std::size_t whole = PageTable::npos;
};

class PageWalk {
public:
    // reached: per name, the differences of the ranges links reach, kept by
    // the caller; suggester: none when link-unknown carries no suggestions.
    PageWalk(const PageTable &table, std::int64_t first_page_line, Suggester *suggester,
             std::vector<std::int64_t> &reached, Findings &out);

    // Line `number` reads `line` and holds `tags` and the `miscased` tags;
    // answer: the table's for its closed link, if any.
    void line(std::int64_t number, std::string_view line, const LineTags &tags, std::span<const MiscasedTag> miscased,
              LinkAnswer answer);

    // After the last line: page-unreachable, in declaration order.
    void finish();

private:
    std::optional<std::string> page() const;
    void declared(std::int64_t number, std::string_view line);
    void link(std::int64_t number, std::string_view line, const Link &link, LinkAnswer answer);

    const PageTable &table_;
    std::int64_t first_page_line_;
    Suggester *suggester_;
    std::vector<std::int64_t> &reached_;
    Findings &out_;
    bool cased_, duplicates_, ambiguous_, reach_;
    std::string current_;     // the open page's name, as the checking pass shows it
    bool page_open_ = false;  // no page is open before the first declaration and after "[endpage]"
    std::int64_t links_ = 0;  // links seen since the last declaration
    std::size_t repeat_ = 0;  // the next repeat of a name not yet reported
};

// The page-unclosed finding of a declaration without a closing quote.
void page_unclosed(Findings &out, std::int64_t line, ByteRange columns);

}  // namespace pagelint
