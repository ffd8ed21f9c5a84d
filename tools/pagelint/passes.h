// The two passes over a script held in memory, and the findings of one file
// on their way to the sink: rules that are off are dropped, the others get
// their severity and are counted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check_core.h"
#include "page_table.h"
#include "script_input.h"
#include "script_line.h"

namespace pagelint {

class Findings {
public:
    Findings(std::string_view file, const RuleSet &rules, CheckSink &sink) : file_(file), rules_(rules), sink_(sink) {}

    bool wants(Rule rule) const { return rules_.enabled(rule); }
    bool suggest() const { return rules_.suggest; }

    // Sends finding (its rule, line, columns and the rest set) to the sink
    // with the file's name and the rule's severity, if the rule is on.
    void add(Finding &&finding);

    const FileTotals &totals() const { return totals_; }
    FileTotals &totals() { return totals_; }

private:
    std::string_view file_;
    const RuleSet &rules_;
    CheckSink &sink_;
    FileTotals totals_;
};

// A finding of rule at columns of line, severity and file yet to be set.
inline Finding finding_at(Rule rule, std::int64_t line, ByteRange columns, std::optional<std::string> page = {},
                          std::optional<std::string> target = {}) {
    Finding finding{rule, Severity::error, {}, line, columns, std::move(page), std::move(target), {}, {}};
    return finding;
}

struct Collected {
    std::int64_t lines = 0;
    std::int64_t pages = 0;  // lines that declare a page
    std::int64_t first_page_line = 0;
    struct Unclosed {
        std::int64_t line;
        ByteRange columns;
    };
    std::vector<Unclosed> unclosed;  // declarations without a closing quote, in order
    std::optional<ReadFailure> failure;
};

// Counts the lines that declare a page and fills the table with the names of
// the declarations that have a closing quote; those without one are held
// back for the report, which begins with them.
Collected collect_pages(ScriptInput &input, PageTable &table);

// A line of a block that holds a tag (or one in another case), read.
struct TaggedLine {
    std::int64_t number;
    std::string_view text;
    LineTags tags;
    std::vector<MiscasedTag> miscased;  // looked for only when tag-case is on
};

// What the checking pass keeps from block to block, and from file to file.
struct PassBuffers {
    std::vector<TaggedLine> tagged;         // the block's lines that hold a tag
    std::vector<std::string_view> targets;  // their closed links' targets, in order
    std::vector<char> accepted;             // the lookup of each target
    std::vector<std::size_t> found;         // the name each target is in whole, for the warnings
    std::vector<std::int64_t> reached;      // per name: differences of the ranges links reach
};

// Follows the pages and their links into out: pages ended without a link,
// links that are unclosed or lead nowhere, and the warnings out asks for.
// Gives the failure of an input that cannot be read again as it was.
std::optional<ReadFailure> check_pages(ScriptInput &input, const PageTable &table, const Collected &collected,
                                       PassBuffers &buffers, Findings &out);

struct Checker::Buffers {
    std::vector<char> block;  // a large regular file's blocks
    std::string whole;        // a small regular file
    PageTable table{false};
    PassBuffers pass;
};

// The bytes of a line without its line end.
inline std::size_t text_end(std::string_view line) {
    return !line.empty() && line.back() == '\n' ? line.size() - 1 : line.size();
}

}  // namespace pagelint
