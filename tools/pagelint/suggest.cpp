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
    ++searches_;
    Search search{{}, 0, walk_, {}, {}, {}};
    std::size_t bound = first_bound(key);
    std::vector<std::size_t> best;  // names at distance `bound`, in folded order
    for (std::size_t n = 0; n < table_.size(); ++n) {
        ++cells_;  // a name passed over by its length costs about one cell
        const std::size_t d = distance_within(key, table_.folded(n), bound, rows_, cells_);
        if (d > bound) continue;
        if (d < bound || best.empty()) {
            if (d < bound) search.falls.emplace_back(table_.folded(n), d);
            best.clear();
            bound = d;
        }
        if (best.size() < most) best.push_back(n);
        // No name leads nowhere at distance 0, so `most` names at 1 are the answer.
        if (bound == 1 && best.size() == most) {
            search.stop = table_.folded(n);
            break;
        }
    }
    for (const std::size_t n : best) {
        search.names.push_back(table_.first(n).name);
        search.found.emplace_back(table_.folded(n));
    }
    search.cells = cells_ - before;
    return seen_.emplace(std::move(key), std::move(search)).first->second.names;
}

// One edit in four bytes, at least one, at most three.
std::size_t Suggester::first_bound(std::string_view key) { return std::clamp<std::size_t>(key.size() / 4, 1, 3); }

// A name the search did not find farther than the bound in force where it
// stands in name order changes nothing of the search but its cost, by what
// comparing it costs: put in, the search would have passed it over; taken
// out, it had. A nearer one, or one the search found, could change what it
// finds.
void Suggester::names_changed(std::span<const std::string> out, std::span<const std::string> in) {
    for (auto it = seen_.begin(); it != seen_.end();) {
        const std::string &key = it->first;
        Search &search = it->second;
        bool again = false;
        std::int64_t cost = 0;
        const auto weigh = [&](const std::string &name, std::int64_t sign) {
            if (again || (!search.stop.empty() && name > search.stop)) return;  // past where it stopped
            std::size_t bound = first_bound(key);
            for (const auto &[after, to] : search.falls)
                if (after < name) bound = to;
            std::uint64_t cells = 1;
            if (distance_within(key, name, bound, rows_, cells) <= bound) again = true;
            cost += sign * static_cast<std::int64_t>(cells);
        };
        for (const std::string &name : out) weigh(name, -1);
        for (const std::string &name : in) weigh(name, 1);
        if (again) {
            it = seen_.erase(it);
            continue;
        }
        search.cells = static_cast<std::uint64_t>(static_cast<std::int64_t>(search.cells) + cost);
        // The names found stay, their bytes now in the new table.
        for (std::size_t k = 0; k < search.found.size(); ++k)
            search.names[k] = table_.first(table_.leading_range(search.found[k]).first).name;
        ++it;
    }
}

}  // namespace pagelint
