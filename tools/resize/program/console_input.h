// The dialogue's reader of standard input: decimal numbers, answer
// characters and words, with a look-ahead that leaves input that doesn't
// begin a number unread, and a flush that drops only the rest of a line that
// has been partly read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace resize {

enum class Got { value, other, end };

class ConsoleInput {
public:
    explicit ConsoleInput(std::FILE *in) : in_(in) {}

    // Skips white space; an optional sign and digits give the value (held to
    // the 32-bit range); anything else is left unread and gives other.
    Got number(int32_t &value);
    // The first character of code 32 or above; those after it stay unread.
    Got answer(int &character);
    // Skips white space, then reads up to the next white space.
    Got word(std::string &text);
    // Drops the rest of the current line if part of it has been read.
    void flush();
    // Drops everything up to and including the next line end.
    void discard_line();

private:
    int peek(size_t ahead = 0);
    int take();
    void skip_space();

    std::FILE *in_;
    std::string ahead_;      // characters read from in_ but not yet taken
    bool mid_line_ = false;  // something of the current line has been taken
};

}  // namespace resize
