// Lines of a script held in memory and character columns within a line.
#include "report.h"

#include <algorithm>

#include "text_forms.h"

namespace zal {

std::string_view ScriptLines::line(std::int64_t number) const {
    if (starts_.empty()) {
        starts_.push_back(0);
        for (std::size_t at = 0; (at = text_.find('\n', at)) != std::string_view::npos;) starts_.push_back(++at);
    }
    if (number < 1 || static_cast<std::uint64_t>(number) > starts_.size()) return {};
    const std::size_t begin = starts_[static_cast<std::size_t>(number - 1)];
    std::string_view rest = text_.substr(begin);
    return rest.substr(0, rest.find('\n'));
}

CharColumns char_columns(std::string_view line, pagelint::ByteRange bytes) {
    const auto column_at = [&](std::size_t offset) {
        std::int64_t chars = 0;
        std::size_t i = 0;
        while (i < offset && i < line.size()) {
            i += std::max<std::size_t>(1, sequence_length(line.substr(i)));
            ++chars;
        }
        return chars + 1 + static_cast<std::int64_t>(offset > i ? offset - i : 0);
    };
    return {column_at(bytes.begin), column_at(bytes.end)};
}

}  // namespace zal
