// What a ScriptDocument keeps between edits: its text and where its lines
// begin, each line that holds a tag with its tags (as places in the line,
// so that they stay true while the text moves) and the page table's answer
// for its link, the table itself, the suggester's searches and the
// findings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check_core.h"
#include "page_table.h"
#include "page_walk.h"
#include "script_line.h"
#include "suggest.h"

namespace pagelint {

// The tags of a line as places in it.
struct PlacedTags {
    enum class Holds : std::uint8_t { nothing, link, random_page };
    std::size_t page = LineTags::none;
    std::size_t endpage = LineTags::none;
    // The line's link, or in a line without one its random_page: for a
    // link where its tag begins (its target follows the tag), for a
    // random_page where its target begins; and the target's size.
    std::size_t at = 0;
    std::size_t size = 0;
    Holds holds = Holds::nothing;
    std::uint8_t kind = 0;  // which of tag::links
    bool closed = false;    // a double quote follows the tag

    static PlacedTags of(std::string_view line, const LineTags &tags);
    LineTags in(std::string_view line) const;  // the tags again, as views into line
    // The target of its closed link or random_page, if it holds one.
    std::optional<std::string_view> target(std::string_view line, Holds tag) const;
};

// A line that holds a tag, with what the walk needs of it, so that the walk
// reads no text but for findings.
struct TaggedRecord {
    std::int64_t number;  // of the line, from 1
    std::size_t size;     // of the line as the checker reads it: to its first NUL, line end included
    PlacedTags tags;
    // A declaration's name as the checking pass shows it (opened_name), and
    // whether it has a closing quote (declared_name), which page-unclosed
    // and the table ask.
    std::size_t opened_begin = 0;
    std::size_t opened_size = 0;
    bool named = false;
    std::vector<MiscasedTag> miscased;  // looked for only when tag-case is on
    LinkAnswer answer;                  // for a closed link, or a closed random_page
};

struct ScriptDocument::State {
    State(std::string name, const RuleSet &rules) : name(std::move(name)), rules(rules) {}

    std::string name;
    RuleSet rules;
    std::string text;
    std::vector<std::size_t> starts;    // where each line begins
    std::vector<TaggedRecord> records;  // the lines that hold a tag, in order
    // The page table, and the room of the next one, made from it when an
    // edit changes the names (a table is not moved: its declarations view
    // its own strings).
    std::array<PageTable, 2> tables{PageTable{true}, PageTable{true}};
    std::size_t current = 0;
    PageTable &table() { return tables[current]; }
    const PageTable &table() const { return tables[current]; }
    std::optional<Suggester> suggester;  // made with the table, when link-unknown suggests
    std::vector<std::int64_t> reach;     // per name of the table: how many links reach it (page-unreachable on)
    // The findings in pagelint's order: `head` page-unclosed ones, those of
    // the walk in line order, then `tail` page-unreachable ones.
    std::vector<Finding> findings;
    std::size_t head = 0;
    std::size_t tail = 0;
    std::vector<Finding> spare, old_tail;  // room for the findings of the next edit
    FileTotals totals;
    Outcome outcome = Outcome::no_pages;
    bool whole_needed = false;  // memory ran out: the next edit checks the text whole
    std::int64_t whole_checks = 0;
    std::int64_t lookups = 0;
    std::int64_t table_builds = 0;
    std::int64_t walked = 0;
    std::int64_t searches = 0;  // by the suggesters before this one
    mutable std::int64_t index_builds = 0;
    // The index, made when first asked for and then kept up to date by the
    // edits; with it, per page of the index the position of its name in
    // the table, and per name where its pages begin in the index's sorted.
    mutable std::optional<ScriptIndex> index;
    mutable std::vector<std::size_t> page_names;
    mutable std::vector<std::size_t> name_starts;

    std::string_view line_of(const TaggedRecord &record) const {
        return std::string_view(text).substr(starts[static_cast<std::size_t>(record.number - 1)], record.size);
    }
};

// The index of the document's text, from its records and page table,
// into state.index.
void make_index(const ScriptDocument::State &state);

// Where an edit that changed names in the table in place left them: each
// such name is declared once.
struct NamesMoved {
    std::vector<std::size_t> moved_to;  // per old name: its position now, or PageTable::npos when taken out
    std::vector<std::size_t> out;       // the old positions of the names taken out, ascending
    std::vector<std::size_t> landing;   // per name put in, in name order: how many old names come before it
};

// The index after an edit of lines [first, last] (numbers before it) that
// added `added` lines and left the records `now` in their place; names:
// when it changed names in place, else empty; again: the other records
// whose answers changed. Lines of other records are read only to find
// where a page ends.
void edit_index(const ScriptDocument::State &state, std::int64_t first, std::int64_t last, std::int64_t added,
                std::span<const TaggedRecord> now, const NamesMoved &names, std::span<const std::size_t> again);

}  // namespace pagelint
