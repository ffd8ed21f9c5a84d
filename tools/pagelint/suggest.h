// "Did you mean": the declared names nearest to a target that leads none,
// by edit distance on the folded names (a swap of two neighbours counts as
// one edit).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "page_table.h"

namespace pagelint {

class Suggester {
public:
    explicit Suggester(const PageTable &table) : table_(table) {}

    // Up to `most` names (as first declared), nearest first, then in folded
    // order; none when no name is near enough. Each distinct target is
    // searched once, and only the first `budget` distinct targets of a file
    // are searched at all, so that a file of many broken links stays fast.
    const std::vector<std::string_view> &nearest(std::string_view target);

    static constexpr std::size_t most = 3;
    static constexpr std::size_t budget = 200;

private:
    const PageTable &table_;
    std::unordered_map<std::string, std::vector<std::string_view>> seen_;
    std::vector<std::string_view> none_;
    std::vector<std::size_t> rows_;
};

// The edit distance of a and b (insertions, deletions, replacements and
// swaps of neighbours), or bound + 1 when it is over bound. rows is scratch
// room, kept by the caller across calls.
std::size_t distance_within(std::string_view a, std::string_view b, std::size_t bound,
                            std::vector<std::size_t> &rows);

}  // namespace pagelint
