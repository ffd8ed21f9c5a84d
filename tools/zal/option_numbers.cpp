// The pairs of numbers of zal's options.
#include "option_numbers.h"

namespace zal {

std::optional<std::pair<int32_t, int32_t>> option_pair(std::string_view text, char separator) {
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    const auto a = option_number<int32_t>(text.substr(0, at)), b = option_number<int32_t>(text.substr(at + 1));
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

}  // namespace zal
