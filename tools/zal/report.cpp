// Lines of a script held in memory and character columns within a line.
#include "report.h"

#include <algorithm>

#include "utf8.h"

namespace zal {

// Copies chosen lines out of a text in one forward walk, and turns byte ranges within a line into
// character columns.
ScriptLines::ScriptLines(std::string_view text, std::vector<std::int64_t> numbers) : numbers_(std::move(numbers)) {
    std::sort(numbers_.begin(), numbers_.end());
    numbers_.erase(std::unique(numbers_.begin(), numbers_.end()), numbers_.end());
    std::int64_t number = 1;  // of the line that begins at `at`
    std::size_t at = 0;
    // In ascending order, each wanted line is reached from where the last one was found.
    for (const std::int64_t wanted : numbers_) {
        while (number < wanted && at < text.size()) {
            const std::size_t end = text.find('\n', at);
            at = end == std::string_view::npos ? text.size() : end + 1;
            ++number;
        }
        // The walk falls short of wanted when the text ends first; an empty text is still stored,
        // so both vectors keep matching indexes.
        const std::string_view rest = number == wanted ? text.substr(at) : std::string_view{};
        texts_.emplace_back(rest.substr(0, rest.find('\n')));
    }
}

std::string_view ScriptLines::line(std::int64_t number) const {
    const auto found = std::lower_bound(numbers_.begin(), numbers_.end(), number);
    if (found == numbers_.end() || *found != number) return {};
    return texts_[static_cast<std::size_t>(found - numbers_.begin())];
}

CharColumns char_columns(std::string_view line, pagelint::ByteRange bytes) {
    const auto column_at = [&](std::size_t offset) {
        std::int64_t chars = 0;
        std::size_t i = 0;
        while (i < offset && i < line.size()) {
            // At least one byte is passed each time, or the loop could stand still.
            i += std::max<std::size_t>(1, sequence_length(line.substr(i)));
            ++chars;
        }
        // For the two bytes of "ab", offset 3 gives 2 + 1 + 1 = 4.
        return chars + 1 + static_cast<std::int64_t>(offset > i ? offset - i : 0);
    };
    return {column_at(bytes.begin), column_at(bytes.end)};
}

}  // namespace zal
