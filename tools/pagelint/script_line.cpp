// Taking page names and link targets out of a script line.
#include "script_line.h"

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

std::optional<Link> find_link(std::string_view line) {
    for (const std::string_view link_tag : tag::links) {
        const std::size_t at = line.find(link_tag);
        if (at == std::string_view::npos) continue;
        const std::string_view rest = line.substr(at + link_tag.size());
        const std::size_t close = rest.rfind('"');
        if (close == std::string_view::npos) return Link{false, {}};
        return Link{true, rest.substr(0, close)};
    }
    return std::nullopt;
}

}  // namespace pagelint
