// The page table of one script and the lookup of link targets. Names
// compare ignoring the case of A to Z only; every other byte must match.
#pragma once

#include "name_fold.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check_core.h"

namespace pagelint {

// leads(a, b): whether a is a leading part of b (check_core.h).

namespace detail {
// The first 24 bytes of a name followed by its line end, folded and padded
// with zeros: the whole of a name shorter than 24 bytes, its length given by
// the line end. The hash table holds the key of each name, so that most
// lookups read one slot and no name.
inline constexpr std::size_t key_size = 24;
struct Key {
    std::uint64_t words[key_size / 8];
    bool operator==(const Key &) const = default;
};
// A slot of the hash table over the names: where a name begins and part of
// its hash in tag (0: empty), then the name's key; half a cache line.
struct alignas(32) Slot {
    std::uint64_t tag;
    Key key;
};
}  // namespace detail

// Thrown when the page table cannot get the memory it needs.
struct PageIndexFull {};

// The declared names of one script. Names are added in line order, then
// sorted once; lookups come after. Each distinct folded name is kept once,
// with the line and the exact bytes of its first declaration.
class PageTable {
public:
    struct Declaration {
        std::string_view name;  // exact bytes; a view into the caller's line while adding, then into the table
        std::int64_t line;
        std::size_t column;  // where the name begins in its line
    };
    // A declaration of a name declared before, with the name's first one.
    struct Repeat {
        Declaration again;
        Declaration first;
    };

    // keep_declarations: whether first() and repeats() are wanted (the
    // warnings and suggestions need them; pagelint's errors do not).
    explicit PageTable(bool keep_declarations) : keep_(keep_declarations) {}

    // Empties the table for the next script, keeping its memory: the pages
    // of fresh memory cost more than the check of a small script.
    void reset(bool keep_declarations);

    void add(const Declaration &declaration);  // throws PageIndexFull when out of room
    void sort();                               // after the last add, before lookups; may throw PageIndexFull

    // accepted[i] = 1 when targets[i] is a leading part of "exit" or of a
    // name, else 0. The memory reads of the lookups overlap instead of
    // waiting one after another. Targets hold no line end or NUL.
    static constexpr std::size_t npos = ~std::size_t{0};

    // found, when given (one per target), receives the index of the name
    // each target is in whole, or npos.
    void find_pages(std::span<const std::string_view> targets, std::span<char> accepted,
                    std::span<std::size_t> found = {}) const;

    // The distinct names target leads, as positions [first, last) in folded
    // byte order.
    std::pair<std::size_t, std::size_t> leading_range(std::string_view target) const;
    // The same for name n as the target, read from a table made by sort()
    // when declarations are kept, else galloped to.
    std::pair<std::size_t, std::size_t> leading_range_of(std::size_t n) const;

    // Where a link leads, as positions [first, last): nowhere for a leading
    // part of "exit", which a lookup takes first; the name itself for a
    // whole name; else every name the target leads. page-unreachable counts
    // these, link-ambiguous is a link that reaches two or more, and the
    // editor's definitions, references and renames follow them. whole: the
    // name the target is in whole, as find_pages found it, or npos.
    std::pair<std::size_t, std::size_t> link_reach(std::string_view target) const;
    std::pair<std::size_t, std::size_t> link_reach(std::string_view target, std::size_t whole) const;
    // A random_page target reaches every name it leads, a leading part of
    // "exit" too: the engine picks one of those pages.
    std::pair<std::size_t, std::size_t> random_reach(std::string_view target) const { return leading_range(target); }

    bool keeps_declarations() const { return keep_; }
    std::size_t size() const { return starts_.size(); }  // distinct names, once sorted
    std::string_view folded(std::size_t i) const { return name(i); }
    const Declaration &first(std::size_t i) const { return first_[i]; }
    const std::vector<Repeat> &repeats() const { return repeats_; }  // in line order

    // The declarations on lines after `after` moved by `by` lines (an edit
    // above them added or took out lines), once sorted.
    void move_lines(std::int64_t after, std::int64_t by);

    // Where an edit of names left the table's names, given by replace_names.
    struct Moves {
        std::vector<std::size_t> moved_to;  // per old name: its position now, or npos when taken out
        std::vector<std::size_t> put_in;    // the positions of the names put in, ascending
    };
    // Once sorted, in place: takes out the names at positions `out`
    // (ascending), each declared once, moves the declarations after line
    // `after` by `by` lines, and puts in the declarations `in`, each of a
    // name not declared on any other line; the hash table is kept, only the
    // names changed hashed. Returns false, changing nothing, for any other
    // change, which needs the table made again.
    bool replace_names(std::span<const std::size_t> out, std::span<const Declaration> in, std::int64_t after,
                       std::int64_t by, Moves &moves);

private:
    std::string_view name(std::size_t i) const {
        const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
        return std::string_view(text_).substr(starts_[i], end - starts_[i] - 1);
    }
    std::size_t whole_name(std::string_view target) const;  // npos when target is no name
    // leading_range of a target that is not empty and no whole name.
    std::pair<std::size_t, std::size_t> leading_part_range(std::string_view target) const;
    std::size_t first_name_not_below(std::size_t from, std::string_view key) const;
    // The first position in [low, high) whose name does not begin with part,
    // the names before low all beginning with it; high if there is none.
    std::size_t end_of_leading(std::size_t low, std::size_t high, std::string_view part) const;
    void find_leading_parts(std::span<const std::string_view> targets, std::span<const std::size_t> which,
                            std::span<char> accepted) const;
    void build();
    void index_names();
    void put_slot(std::size_t n);
    void erase_slot(std::size_t n);
    void find_group_ends();
    void find_ends();

    // Folded names one after another, each followed by a line end (no name
    // holds one: names are cut from within a line); starts_ holds where each
    // begins. Sorted and without repeats once sort() is done.
    bool keep_;
    std::string text_;
    std::vector<std::uint64_t> starts_;
    struct Added {
        std::size_t raw;  // where its exact bytes begin in raw_
        Declaration declaration;
    };
    std::vector<Added> added_;        // every declaration, while adding
    std::string raw_;                 // their names' exact bytes, one after another
    std::vector<Declaration> first_;  // per name, once sorted
    std::vector<std::size_t> ends_;   // per name n, kept: the end of the names that begin with n
    std::vector<Repeat> repeats_;
    // The first 16 bytes of each name as folded (its head), in table order,
    // and the last head of each full group of them, searched first.
    std::vector<unsigned __int128> heads_;
    std::vector<unsigned __int128> group_ends_;
    std::vector<detail::Slot> slots_;
    // The lookups' scratch, kept from batch to batch.
    struct Lookups {
        std::vector<detail::Key> keys;
        std::vector<std::uint64_t> hashes;
        std::vector<std::size_t> parts;
        std::vector<unsigned __int128> heads;
        std::vector<std::size_t> from;
        std::vector<std::size_t> slow;
        std::string key;
    };
    mutable Lookups lookups_;
};

}  // namespace pagelint
