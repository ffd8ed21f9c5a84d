// Nearest names by a bounded edit distance: only names whose length is
// within the bound are compared, and each comparison gives up as soon as a
// whole row of its table is over the bound.
#include "suggest.h"

#include <algorithm>
#include <span>

namespace pagelint {

std::size_t distance_within(std::string_view a, std::string_view b, std::size_t bound,
                            std::vector<std::size_t> &rows) {
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > bound) return bound + 1;
    // Three rows of the table: two before, for swaps, and the current one.
    const std::size_t width = b.size() + 1;
    if (rows.size() < 3 * width) rows.resize(3 * width);
    std::span<std::size_t> before(rows.data(), width), previous(rows.data() + width, width),
        current(rows.data() + 2 * width, width);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        std::size_t row_least = current[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = a[i - 1] == b[j - 1];
            std::size_t d = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d = std::min(d, before[j - 2] + 1);
            current[j] = d;
            row_least = std::min(row_least, d);
        }
        if (row_least > bound) return bound + 1;
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return std::min(previous[b.size()], bound + 1);
}

const std::vector<std::string_view> &Suggester::nearest(std::string_view target) {
    std::string key(target);
    for (char &c : key) c = fold(c);
    if (const auto found = seen_.find(key); found != seen_.end()) return found->second;
    if (seen_.size() >= budget) return none_;
    // One edit in four bytes, at least one, at most three.
    const std::size_t bound = std::clamp<std::size_t>(key.size() / 4, 1, 3);
    struct Near {
        std::size_t distance;
        std::size_t name;
    };
    std::vector<Near> near;
    for (std::size_t n = 0; n < table_.size(); ++n) {
        const std::size_t d = distance_within(key, table_.folded(n), bound, rows_);
        if (d <= bound) near.push_back({d, n});
    }
    std::stable_sort(near.begin(), near.end(), [](const Near &x, const Near &y) { return x.distance < y.distance; });
    std::vector<std::string_view> names;
    for (std::size_t k = 0; k < near.size() && k < most; ++k) names.push_back(table_.first(near[k].name).name);
    return seen_.emplace(std::move(key), std::move(names)).first->second;
}

}  // namespace pagelint
