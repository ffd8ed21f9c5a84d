// Taking page names and link targets out of a script line.
#include "script_line.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "line_scan.h"
#include "page_table.h"

namespace pagelint {

std::optional<std::string_view> declared_name(std::string_view line) {
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    if (open == std::string_view::npos || close == open) return std::nullopt;
    return line.substr(open + 1, close - open - 1);
}

std::string_view opened_name(std::string_view line) {
    const std::size_t open = line.find('"');
    if (open == std::string_view::npos) return {};
    const std::string_view rest = line.substr(open + 1);
    return rest.substr(0, rest.find('"'));
}

namespace {

// A tag's target: what follows it up to the last double quote of the line;
// none when no quote follows.
std::optional<std::string_view> up_to_last_quote(std::string_view rest) {
    const auto *close = static_cast<const char *>(memrchr(rest.data(), '"', rest.size()));
    if (!close) return std::nullopt;
    return rest.substr(0, static_cast<std::size_t>(close - rest.data()));
}

}  // namespace

// Tags that begin with '[' differ in their second byte, so that a '[' is
// tested against one tag at most; "random_page=\"" has no '[' but ends in
// "=\"", so one pass over a line's '[' and '=' bytes finds every tag.
void read_tags(std::string_view line, LineTags &tags) {
    tags = LineTags{};
    std::array<std::size_t, tag::links.size()> link_at;
    link_at.fill(std::string_view::npos);
    std::size_t random_at = std::string_view::npos;              // where the first "random_page=\"" begins
    constexpr std::size_t before = tag::random_page.size() - 2;  // the part before "=\""
    const auto marks = [](const char *p) { return bytes_equal(p, '[') | bytes_equal(p, '='); };
    each_marked(line, marks, [&](std::size_t at) {
        if (line[at] == '=') {
            if (random_at == std::string_view::npos && at >= before &&
                line.substr(at - before).starts_with(tag::random_page))
                random_at = at - before;
            return;
        }
        const std::string_view rest = line.substr(at);
        if (rest.size() < 2) return;
        const auto link = [&]<std::size_t k>(std::integral_constant<std::size_t, k>) {
            if (link_at[k] == std::string_view::npos && rest.starts_with(tag::links[k])) link_at[k] = at;
        };
        switch (rest[1]) {
            case tag::page[1]:
                if (tags.page == LineTags::none && rest.starts_with(tag::page)) tags.page = at;
                break;
            case tag::endpage[1]:
                if (tags.endpage == LineTags::none && rest.starts_with(tag::endpage)) tags.endpage = at;
                break;
            case tag::links[0][1]: link(std::integral_constant<std::size_t, 0>{}); break;
            case tag::links[1][1]: link(std::integral_constant<std::size_t, 1>{}); break;
            case tag::links[2][1]: link(std::integral_constant<std::size_t, 2>{}); break;
            case tag::links[3][1]: link(std::integral_constant<std::size_t, 3>{}); break;
            default: break;
        }
    });
    for (std::size_t k = 0; k < tag::links.size(); ++k) {
        if (link_at[k] == std::string_view::npos) continue;
        const std::string_view rest = line.substr(link_at[k] + tag::links[k].size());
        const auto kind = static_cast<std::uint8_t>(k);
        const std::optional<std::string_view> target = up_to_last_quote(rest);
        tags.link = Link{target.has_value(), kind, target.value_or(std::string_view{}), link_at[k]};
        return;
    }
    if (random_at == std::string_view::npos) return;
    const std::optional<std::string_view> target = up_to_last_quote(line.substr(random_at + tag::random_page.size()));
    tags.random_page = RandomPage{target.has_value(), target.value_or(std::string_view{})};
}

std::vector<MiscasedTag> miscased_tags(std::string_view line) {
    std::vector<MiscasedTag> found;
    const auto test = [&](std::size_t at, std::string_view tag) {
        const std::string_view written = line.substr(at, tag.size());
        if (written.size() == tag.size() && written != tag && leads(written, tag)) found.push_back({at, tag});
    };
    // As the tags that begin with '[' differ in their second byte, folded,
    // that byte picks the one to test. One pass finds both bytes.
    constexpr std::array<std::string_view, 6> bracketed = {tag::page,     tag::endpage,  tag::links[0],
                                                           tag::links[1], tag::links[2], tag::links[3]};
    constexpr std::size_t before = tag::random_page.size() - 2;
    const auto marks = [](const char *p) { return bytes_equal(p, '[') | bytes_equal(p, '='); };
    each_marked(line, marks, [&](std::size_t at) {
        if (line[at] == '=') {
            if (at >= before) test(at - before, tag::random_page);
            return;
        }
        if (at + 1 >= line.size()) return;
        const char second = fold(line[at + 1]);
        for (const std::string_view tag : bracketed)
            if (tag[1] == second) test(at, tag);
    });
    std::sort(found.begin(), found.end(), [](const MiscasedTag &a, const MiscasedTag &b) { return a.at < b.at; });
    return found;
}

}  // namespace pagelint
