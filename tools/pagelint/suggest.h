// "Did you mean": the declared names nearest to a target that leads none,
// by edit distance on the folded names (a swap of two neighbours counts as
// one edit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "page_table.h"

namespace pagelint {

class Suggester {
public:
    explicit Suggester(const PageTable &table) : table_(table) {}

    // The names (as first declared) at the least distance from target, if
    // that is small for its length, at most `most` of them in folded order.
    // Each distinct target is searched once; once a file's searches have
    // used up `budget` cells of the distance tables (a name looked at counts
    // as one more), later targets get none, so that a large file full of
    // broken links stays fast.
    const std::vector<std::string_view> &nearest(std::string_view target);

    // The cells worked out so far, with one for each name looked at: the
    // work that `budget` bounds.
    std::uint64_t cells() const { return cells_; }

    static constexpr std::size_t most = 3;
    static constexpr std::uint64_t budget = std::uint64_t{16} << 20;

private:
    const PageTable &table_;
    std::unordered_map<std::string, std::vector<std::string_view>> seen_;
    std::vector<std::string_view> none_;
    std::vector<std::size_t> rows_;
    std::uint64_t cells_ = 0;
};

// The edit distance of a and b (insertions, deletions, replacements and
// swaps of neighbours), or bound + 1 when it is over bound; only the cells
// within bound of the table's diagonal are worked out, and the work stops
// once a whole row is over bound. rows is scratch room kept by the caller;
// cells counts the cells worked out.
std::size_t distance_within(std::string_view a, std::string_view b, std::size_t bound,
                            std::vector<std::size_t> &rows, std::uint64_t &cells);

}  // namespace pagelint
