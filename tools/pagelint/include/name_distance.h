// The checker's edit distance between two names, which its suggestions of
// page names use and zal's suggestions of subcommand names too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pagelint {

// The edit distance of a and b (insertions, deletions, replacements and
// swaps of neighbours), or bound + 1 when it is over bound; only the cells
// within bound of the table's diagonal are worked out, and the work stops
// once a whole row is over bound. rows is scratch room kept by the caller;
// cells counts the cells worked out.
std::size_t distance_within(std::string_view a, std::string_view b, std::size_t bound, std::vector<std::size_t> &rows,
                            std::uint64_t &cells);

}  // namespace pagelint
