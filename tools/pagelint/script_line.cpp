// Taking page names and link targets out of a script line.
#include "script_line.h"

#include <cstring>

namespace pagelint {

namespace {

// The positions in line of a character, in order.
template <class OnAt>
void each_position(std::string_view line, char c, OnAt &&on_at) {
    for (const char *p = line.data(), *end = line.data() + line.size();
         (p = static_cast<const char *>(std::memchr(p, c, static_cast<std::size_t>(end - p)))); ++p)
        on_at(static_cast<std::size_t>(p - line.data()));
}

// "random_page=\"" has no '[', but its '=' is rare in text.
bool has_random_page(std::string_view line) {
    constexpr std::size_t before = tag::random_page.size() - 2;  // the part before "=\""
    bool found = false;
    each_position(line, '=', [&](std::size_t at) {
        found = found || (at >= before && line.substr(at - before).starts_with(tag::random_page));
    });
    return found;
}

}  // namespace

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

// Tags that begin with '[' differ in their second byte, so that the test
// of a '[' against each tag mostly ends there.
void read_tags(std::string_view line, LineTags &tags) {
    tags = LineTags{};
    std::array<std::size_t, tag::links.size()> link_at;
    link_at.fill(std::string_view::npos);
    each_position(line, '[', [&](std::size_t at) {
        const std::string_view rest = line.substr(at);
        if (rest.size() < 2) return;
        const auto is = [&](std::string_view tag) { return rest[1] == tag[1] && rest.starts_with(tag); };
        tags.page = tags.page || is(tag::page);
        tags.endpage = tags.endpage || is(tag::endpage);
        for (std::size_t k = 0; k < tag::links.size(); ++k)
            if (link_at[k] == std::string_view::npos && is(tag::links[k])) link_at[k] = at;
    });
    for (std::size_t k = 0; k < tag::links.size(); ++k) {
        if (link_at[k] == std::string_view::npos) continue;
        const std::string_view rest = line.substr(link_at[k] + tag::links[k].size());
        const auto *close = static_cast<const char *>(memrchr(rest.data(), '"', rest.size()));
        tags.link = close ? Link{true, rest.substr(0, static_cast<std::size_t>(close - rest.data()))} : Link{false, {}};
        return;
    }
    tags.random_page = has_random_page(line);
}

}  // namespace pagelint
