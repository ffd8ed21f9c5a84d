// The quick re-check of an edit that changes nothing on its line but one
// link's target: the findings a whole check would give, made from the
// document's index, its page table and how many links reach each page.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "check_core.h"
#include "page_table.h"
#include "script_workspace.h"

namespace zal::lsp {

// Whether line `after` (line end included) holds the same tags as `before`,
// at the same places, but for its link's target: one closed link, and no
// page declaration or "[endpage]" (whose names and places a link's quotes
// can move).
bool only_target_changes(std::string_view before, std::string_view after);

class LinkRecheck {
public:
    // From a document's index and the findings of a whole check of the same
    // text. Throws what the page table throws when memory runs out.
    LinkRecheck(const pagelint::ScriptIndex &index, const std::vector<Finding> &findings);

    // A script that declares no page has no findings at all: a whole check
    // tells that.
    bool declares_pages() const { return first_page_line_ != 0; }

    // Line `number` (from 1) now reads `line` (line end included), which
    // only_target_changes allows: updates its link in index, and findings to
    // those of a whole check of the new text.
    void retarget(pagelint::ScriptIndex &index, std::vector<Finding> &findings, std::int64_t number,
                  std::string_view line);

    // The lines after line `after` (from 1) moved by `by`.
    void moved(std::int64_t after, std::int64_t by) {
        if (first_page_line_ > after) first_page_line_ += by;
    }

private:
    // The first declaration of distinct name n (the table's own keeps the
    // lines it was made with).
    const pagelint::IndexedPage &first_of(const pagelint::ScriptIndex &index, std::size_t n) const {
        return index.pages[index.sorted[name_start_[n]]];
    }

    pagelint::PageTable table_{true};  // its names only: the index has the lines
    std::vector<std::size_t> name_of_;     // per position of ScriptIndex::sorted: its distinct name in table_
    std::vector<std::size_t> name_start_;  // per distinct name: its first position in sorted, then the end
    std::vector<std::int64_t> reached_;    // per distinct name: the links that lead it
    std::set<std::size_t> unknown_;        // the links (in ScriptIndex::links) that lead nowhere
    std::int64_t first_page_line_ = 0;     // the first page, which needs no link, declared with a quote or not
};

}  // namespace zal::lsp
