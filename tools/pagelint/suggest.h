// "Did you mean": the declared names nearest to a target that leads none,
// by edit distance on the folded names (a swap of two neighbours counts as
// one edit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "name_distance.h"
#include "page_table.h"

namespace pagelint {

class Suggester {
public:
    explicit Suggester(const PageTable &table) : table_(table) {}

    // The names (as first declared) at the least distance from target, if
    // that is small for its length, at most `most` of them in folded order.
    // Each distinct target is searched once; once a walk over a file's links
    // has used up `budget` cells of the distance tables (a name looked at
    // counts as one more), later targets get none, so that a large file full
    // of broken links stays fast.
    const std::vector<std::string_view> &nearest(std::string_view target);

    // The cells worked out so far, with one for each name looked at: the
    // work that `budget` bounds.
    std::uint64_t cells() const { return cells_; }

    // Another walk over the links of the same table: the budget is whole
    // again. What each search found and cost depends on the table alone, so
    // it is kept and only counted again, in the walk's order, as its
    // target comes.
    void restart() {
        ++walk_;
        cells_ = 0;
    }

    // The table changed the names `out` for `in` in place (folded names;
    // the others kept with their first declarations). A search that one of
    // them could have changed is forgotten, to be made again; the others
    // keep what they found, with the cost the new names give them, which
    // the search's course tells from the changed names alone.
    void names_changed(std::span<const std::string> out, std::span<const std::string> in);

    // How many searches were made, each a pass over the names.
    std::int64_t searches() const { return searches_; }

    static constexpr std::size_t most = 3;
    static constexpr std::uint64_t budget = std::uint64_t{16} << 20;

private:
    struct Search {
        std::vector<std::string_view> names;
        std::uint64_t cells;  // what the search cost
        std::uint64_t walk;   // the last walk that counted it
        // Its course: the folded names after which the bound fell, to
        // what, and the name it stopped at (empty: it saw every name).
        std::vector<std::pair<std::string, std::size_t>> falls;
        std::string stop;
        std::vector<std::string> found;  // the names found, folded
    };
    static std::size_t first_bound(std::string_view key);
    const PageTable &table_;
    std::unordered_map<std::string, Search> seen_;
    std::vector<std::string_view> none_;
    std::vector<std::size_t> rows_;
    std::uint64_t cells_ = 0;
    std::uint64_t walk_ = 0;
    std::int64_t searches_ = 0;
};

}  // namespace pagelint
