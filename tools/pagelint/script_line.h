// The tags of a conversation script and what the checker takes from a line
// that holds them. Tags are found by exact substring search anywhere in a line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "check_core.h"

namespace pagelint::tag {
inline constexpr std::string_view page = "[page=\"";
inline constexpr std::string_view endpage = endpage_tag;
inline constexpr std::string_view random_page = "random_page=\"";
// Link tags in the order they are tried; the first one present wins.
inline constexpr std::array<std::string_view, 4> links = {"[goto=\"", "[linkto=\"", "[nextpage=\"", "[append=\""};
}  // namespace pagelint::tag

namespace pagelint {

// Name of a page declaration as collected for the page table: from just after
// the line's first double quote to its last one; none when no quote follows.
std::optional<std::string_view> declared_name(std::string_view line);

// Name of a page declaration as the checking pass shows it: from just after
// the line's first double quote to the next one, or to the end of the line
// (line end included) when no quote follows.
std::string_view opened_name(std::string_view line);

struct Link {
    bool closed;              // a double quote follows the tag
    std::uint8_t kind;        // which of tag::links
    std::string_view target;  // up to the last double quote of the line (empty when unclosed)
    std::size_t at;           // where the tag begins in the line

    std::string_view tag() const { return tag::links[kind]; }
};

// "random_page=\"": a link whose page the engine picks at run time among
// those its target leads.
struct RandomPage {
    bool closed;              // a double quote follows the tag
    std::string_view target;  // up to the last double quote of the line (empty when unclosed)
};

// Which tags a line holds, from one pass over its '[' characters.
struct LineTags {
    static constexpr std::size_t none = std::string_view::npos;
    std::size_t page = none;                // where the first "[page=\"" begins
    std::size_t endpage = none;             // where the first "[endpage]" begins
    std::optional<Link> link;               // the one link the line holds, if any
    std::optional<RandomPage> random_page;  // looked for only when the line holds no link

    bool any() const { return page != none || endpage != none || link || random_page; }
};

// Fills tags with those of line. Filled in place, as the checking pass keeps
// them for a while.
void read_tags(std::string_view line, LineTags &tags);

struct MiscasedTag {
    std::size_t at;        // where it begins in the line
    std::string_view tag;  // the tag as it should be written
};

// The tags of the line written in another case than their own ("[Page=\"",
// "[GOTO=\""), which the engine does not take as tags, in line order.
std::vector<MiscasedTag> miscased_tags(std::string_view line);

}  // namespace pagelint
