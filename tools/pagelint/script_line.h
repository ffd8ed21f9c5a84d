// The tags of a conversation script and what the checker takes from a line
// that holds them. Tags are found by exact substring search anywhere in a line.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace pagelint::tag {
inline constexpr std::string_view page = "[page=\"";
inline constexpr std::string_view endpage = "[endpage]";
inline constexpr std::string_view random_page = "random_page=\"";
// Link tags in the order they are tried; the first one present wins.
inline constexpr std::array<std::string_view, 4> links = {
    "[goto=\"", "[linkto=\"", "[nextpage=\"", "[append=\""};
}  // namespace pagelint::tag

namespace pagelint {

inline bool has_tag(std::string_view line, std::string_view tag) {
    return line.find(tag) != std::string_view::npos;
}

// Name of a page declaration as collected for the page table: from just after
// the line's first double quote to its last one; none when no quote follows.
std::optional<std::string_view> declared_name(std::string_view line);

// Name of a page declaration as the checking pass shows it: from just after
// the line's first double quote to the next one, or to the end of the line
// (line end included) when no quote follows.
std::string_view opened_name(std::string_view line);

struct Link {
    bool closed;             // a double quote follows the tag
    std::string_view target; // up to the last double quote of the line
};

// The one link a line holds, if any.
std::optional<Link> find_link(std::string_view line);

}  // namespace pagelint
