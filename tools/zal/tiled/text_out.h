// The text of a Tiled map written to a file in large blocks as it is made,
// so that a map of any size is never held whole.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace zal::tiled {

class TextOut {
public:
    explicit TextOut(int fd) : fd_(fd) { text_.reserve(block + 4096); }
    // The text not yet written; the writers append to it.
    std::string &text() { return text_; }
    void number(uint64_t v) {
        char digits[20];
        const char *end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        // A character at a time: a copy call for a few digits costs more.
        for (const char *d = digits; d < end; ++d) text_.push_back(*d);
    }
    // Writes the text once a block of it is held.
    void spill() {
        if (text_.size() >= block) flush();
    }
    // Writes the rest: 0, or the errno of the first write that failed.
    int finish() {
        flush();
        return error_;
    }

private:
    static constexpr size_t block = size_t{1} << 20;
    void flush();
    int fd_;
    int error_ = 0;
    std::string text_;
};

}  // namespace zal::tiled
