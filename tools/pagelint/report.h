// Console messages of the checker: each message is assembled whole and
// written to standard output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace pagelint {

inline void append_part(std::string &message, std::string_view text) { message += text; }

inline void append_part(std::string &message, std::int64_t number) {
    message += std::to_string(number);
}

template <class... Parts>
void say(const Parts &...parts) {
    std::string message;
    (append_part(message, parts), ...);
    std::fwrite(message.data(), 1, message.size(), stdout);
}

}  // namespace pagelint
