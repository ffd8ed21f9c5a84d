// A script as the checker's passes read it: each pass takes the whole input
// from its start, in blocks of whole lines. A regular file over 1 MB is read
// again for each pass, through a buffer that stays in the cache; a smaller
// one, and an input that cannot be read twice (a pipe, a FIFO, a terminal,
// standard input), is read once, whole, into memory; a script handed over
// as text is used as it is.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "check_core.h"

namespace pagelint {

class ScriptInput {
public:
    // Opens path; a folder or a path that cannot be opened or read is a
    // failure. Throws std::bad_alloc when an input read whole does not fit.
    // A regular file of up to small_file bytes is read once, whole, into
    // whole; a larger one is read again for each pass through buffer. The
    // caller keeps both from file to file; they must outlive the input.
    static std::variant<ScriptInput, ReadFailure> open(std::string_view path, std::vector<char> &buffer,
                                                       std::string &whole);
    // Reading a small file once spares the second pass its reads (some 5 %
    // on files of 130 KB) at the cost of a bounded buffer.
    static constexpr std::uint64_t small_file = std::uint64_t{1} << 20;
    // Reads what fd reads from where it stands to its end; fd stays open.
    static std::variant<ScriptInput, ReadFailure> read(int fd);
    // A view of text, which must outlive the input.
    static ScriptInput of_text(std::string_view text);

    ScriptInput(ScriptInput &&other) noexcept;
    ScriptInput &operator=(ScriptInput &&other) noexcept;
    ~ScriptInput();

    // Calls on_lines(std::string_view) with the whole input in order, in
    // pieces that end with a line end; only the last may end without one. A
    // line longer than a block makes the piece grow to hold it. A later pass
    // that reads other bytes than the first (the file changed meanwhile, or
    // a read failed) gives the failure.
    template <class OnLines>
    std::optional<ReadFailure> each_block(OnLines &&on_lines);

private:
    ScriptInput() = default;
    static constexpr std::size_t block_size = std::size_t{128} << 10;  // stays in the cache

    // Reads into buffer_ from where kept bytes end: the count got, 0 at the
    // end, or a failure.
    std::variant<std::size_t, ReadFailure> read_block(std::size_t kept);

    int fd_ = -1;                             // a regular file, read again each pass
    std::string held_;                        // an input read whole
    std::string_view text_;                   // what is read whole: held_ or the caller's text
    std::optional<std::uint64_t> length_;     // bytes the first pass of the file read
    std::uint64_t offset_ = 0;                // of the pass under way
    std::vector<char> *buffer_ = nullptr;
};

template <class OnLines>
std::optional<ReadFailure> ScriptInput::each_block(OnLines &&on_lines) {
    if (fd_ < 0) {
        // Blocks of at most block_size bytes, cut at a line end.
        for (std::string_view text = text_; !text.empty();) {
            std::size_t size = text.size();
            if (size > block_size) {
                const void *last = memrchr(text.data(), '\n', block_size);
                if (!last) last = std::memchr(text.data() + block_size, '\n', text.size() - block_size);
                if (last) size = static_cast<std::size_t>(static_cast<const char *>(last) - text.data()) + 1;
            }
            on_lines(text.substr(0, size));
            text.remove_prefix(size);
        }
        return std::nullopt;
    }
    offset_ = 0;
    std::size_t kept = 0;  // the start of a line that crosses a block boundary
    for (;;) {
        const auto read = read_block(kept);
        if (const auto *failure = std::get_if<ReadFailure>(&read)) return *failure;
        const std::size_t got = std::get<std::size_t>(read);
        const std::string_view held(buffer_->data(), kept + got);
        if (got == 0) {
            if (!held.empty()) on_lines(held);
            if (!length_) length_ = offset_;
            return std::nullopt;
        }
        // Only the bytes just read can hold the block's last line end.
        const void *last = memrchr(held.data() + kept, '\n', got);
        if (!last) {
            kept = held.size();
            continue;
        }
        const std::size_t lines = static_cast<std::size_t>(static_cast<const char *>(last) - held.data()) + 1;
        on_lines(held.substr(0, lines));
        kept = held.size() - lines;
        std::memmove(buffer_->data(), buffer_->data() + lines, kept);
    }
}

}  // namespace pagelint
