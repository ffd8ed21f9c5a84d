// The numbers of zal's options, read one way for every option: decimal
// digits with a '-' before them for a negative number, and nothing else (no
// '+', no spaces, no 0x, and a leading 0 is no octal).
#pragma once

#include <CLI/CLI.hpp>

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zal {

// The number the whole text gives; none when it is not one or its value does
// not fit T.
template <std::integral T> std::optional<T> option_number(std::string_view text) {
    T value{};
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Two 32-bit numbers joined by `separator` (WIDTHxHEIGHT, X,Y), nothing else.
std::optional<std::pair<int32_t, int32_t>> option_pair(std::string_view text, char separator);

// The transform of an integer option from lo to hi, reading its text as
// option_number does; the text is left as the plain decimal of the value,
// which CLI11 then stores in the option's T.
template <std::integral T> CLI::Validator number_in(T lo, T hi) {
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    return CLI::Validator(
        [lo, hi, range](std::string &text) -> std::string {
            const std::optional<T> value = option_number<T>(text);
            if (!value) return "Value " + text + " is not a decimal number";
            if (*value < lo || *value > hi) return "Value " + text + " not in range " + range;
            text = std::to_string(*value);
            return {};
        },
        std::string(CLI::detail::type_name<T>()) + " in [" + std::to_string(lo) + " - " + std::to_string(hi) + "]");
}

}  // namespace zal
