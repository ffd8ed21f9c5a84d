// The support library's panic report as a test expects it on standard output.
#pragma once

#include <string>

inline std::string panic_frame(const std::string &message, const std::string &detail) {
    const auto line = [](const std::string &text) { return "*" + std::string(77, ' ') + "*\r* " + text + "\n"; };
    return "(!)\n* PANIC: " + std::string(70, '*') + "\n" + line(message) + line(detail) + std::string(79, '*') +
           "\n\n\n";
}
