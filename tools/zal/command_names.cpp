// Names of subcommands: the nearest by the checker's own edit distance
// (swaps of neighbours count as one edit), as page names are suggested.
#include "command_names.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "name_distance.h"

namespace zal {

namespace {

// "map info" for zal's map info: the names from below zal down to `app`.
std::string path_of(const CLI::App &app) {
    const CLI::App *parent = app.get_parent();
    if (parent == nullptr) return "";
    const std::string above = path_of(*parent);
    return above.empty() ? app.get_name() : above + " " + app.get_name();
}

// Option groups are subcommands without a name.
bool named(const CLI::App *sub) { return !sub->get_name().empty(); }

}  // namespace

std::string unknown_command(const CLI::App &parent, const std::string &name) {
    const std::string above = path_of(parent);
    const std::string prefix = above.empty() ? "" : above + " ";
    std::string message = "unknown command '" + prefix + name + "'";
    // One edit in three letters, at least one: "chek", "rezise", "lps".
    std::size_t bound = std::clamp<std::size_t>(name.size() / 3, 1, 3);
    const CLI::App *nearest = nullptr;
    std::vector<std::size_t> rows;
    std::uint64_t cells = 0;
    for (const CLI::App *sub : parent.get_subcommands(named)) {
        const std::size_t d = pagelint::distance_within(name, sub->get_name(), bound, rows, cells);
        if (d > bound || (nearest != nullptr && d == bound)) continue;
        nearest = sub;
        bound = d;
    }
    if (nearest != nullptr) message += "; did you mean '" + prefix + nearest->get_name() + "'?";
    return message;
}

std::string mistyped_command(const CLI::App &zal) {
    const CLI::App *at = &zal;
    while (!at->get_subcommands().empty()) at = at->get_subcommands().front();
    if (at->get_subcommands(named).empty()) return "";
    const std::vector<std::string> left = at->remaining(false);
    if (left.empty() || left.front().starts_with('-')) return "";
    return unknown_command(*at, left.front());
}

}  // namespace zal
