// Nearest names by a bounded edit distance: only names whose length is
// within the bound are compared, the bound shrinks to the best distance
// found so far, and each comparison works only along the diagonal.
#include "suggest.h"

#include <algorithm>
#include <span>

namespace pagelint {

std::size_t distance_within(std::string_view a, std::string_view b, std::size_t bound, std::vector<std::size_t> &rows,
                            std::uint64_t &cells) {
    const std::size_t over = bound + 1;
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > bound) return over;
    // Three rows of the table: two before, for swaps, and the current one.
    // Each row sets the cell on each side of its band to `over`, which is
    // all the next two rows read outside their own bands.
    const std::size_t width = b.size() + 2;
    if (rows.size() < 3 * width) rows.resize(3 * width);
    std::span<std::size_t> before(rows.data(), width), previous(rows.data() + width, width),
        current(rows.data() + 2 * width, width);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j <= bound ? j : over;
    previous[b.size() + 1] = over;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        const std::size_t low = i > bound ? i - bound : 1;
        const std::size_t high = std::min(b.size(), i + bound);
        current[low - 1] = low == 1 && i <= bound ? i : over;
        std::size_t row_least = current[low - 1];
        for (std::size_t j = low; j <= high; ++j) {
            const bool same = a[i - 1] == b[j - 1];
            std::size_t d = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d = std::min(d, before[j - 2] + 1);
            current[j] = std::min(d, over);
            row_least = std::min(row_least, current[j]);
        }
        current[high + 1] = over;
        cells += high + 1 - low;
        if (row_least > bound) return over;
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

const std::vector<std::string_view> &Suggester::nearest(std::string_view target) {
    std::string key = folded(target);
    const auto found = seen_.find(key);
    if (found != seen_.end() && found->second.walk == walk_) return found->second.names;
    if (cells_ >= budget) return none_;
    if (found != seen_.end()) {
        cells_ += found->second.cells;
        found->second.walk = walk_;
        return found->second.names;
    }
    const std::uint64_t before = cells_;
    // One edit in four bytes, at least one, at most three.
    std::size_t bound = std::clamp<std::size_t>(key.size() / 4, 1, 3);
    std::vector<std::size_t> best;  // names at distance `bound`, in folded order
    for (std::size_t n = 0; n < table_.size(); ++n) {
        ++cells_;  // a name passed over by its length costs about one cell
        const std::size_t d = distance_within(key, table_.folded(n), bound, rows_, cells_);
        if (d > bound) continue;
        if (d < bound || best.empty()) {
            best.clear();
            bound = d;
        }
        if (best.size() < most) best.push_back(n);
        // No name leads nowhere at distance 0, so `most` names at 1 are the answer.
        if (bound == 1 && best.size() == most) break;
    }
    std::vector<std::string_view> names;
    for (const std::size_t n : best) names.push_back(table_.first(n).name);
    return seen_.emplace(std::move(key), Search{std::move(names), cells_ - before, walk_}).first->second.names;
}

}  // namespace pagelint
