// The dialogue's reader of standard input.
#include "console_input.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

namespace resize {

int ConsoleInput::peek(size_t ahead) {
    while (ahead_.size() <= ahead) {
        const int c = std::fgetc(in_);
        // The end is not stored in ahead_, so characters already looked at can still be taken.
        if (c == EOF) return EOF;
        ahead_.push_back(static_cast<char>(c));
    }
    return static_cast<unsigned char>(ahead_[ahead]);
}

int ConsoleInput::take() {
    const int c = peek();
    if (c == EOF) return EOF;
    ahead_.erase(0, 1);
    // Taking the line end itself clears the flag, so a flush at the start of a line drops nothing.
    mid_line_ = c != '\n';
    return c;
}

void ConsoleInput::skip_space() {
    while (peek() != EOF && std::isspace(peek())) take();
}

Got ConsoleInput::number(int32_t &value) {
    skip_space();
    if (peek() == EOF) return Got::end;
    const bool sign = peek() == '-' || peek() == '+';
    // Looking one past the sign before taking it leaves "-x" wholly unread; at the end of input
    // peek gives EOF, which is no digit.
    if (!std::isdigit(peek(sign ? 1 : 0))) return Got::other;
    const bool negative = sign && take() == '-';
    // The limit is 2147483648, the magnitude of the smallest int32_t. Holding the sum there after
    // each digit keeps the 64-bit arithmetic from overflowing: "-2147483648" is exact, and
    // "2147483648" becomes 2147483647.
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    while (peek() != EOF && std::isdigit(peek())) magnitude = std::min(limit, magnitude * 10 + (take() - '0'));
    value = static_cast<int32_t>(negative ? -magnitude : std::min(magnitude, limit - 1));
    return Got::value;
}

Got ConsoleInput::answer(int &character) {
    int c;
    // Codes below 32 are passed over because the line end after the preceding number is still
    // unread.
    do {
        c = take();
    } while (c != EOF && c < 32);
    if (c == EOF) return Got::end;
    character = c;
    return Got::value;
}

Got ConsoleInput::word(std::string &text) {
    skip_space();
    if (peek() == EOF) return Got::end;
    text.clear();
    while (peek() != EOF && !std::isspace(peek())) text.push_back(static_cast<char>(take()));
    return Got::value;
}

void ConsoleInput::flush() {
    if (mid_line_) discard_line();
}

void ConsoleInput::discard_line() {
    for (int c = take(); c != EOF && c != '\n'; c = take()) {}
}

}  // namespace resize
