// A script as the checker's passes read it: each pass takes the whole input
// from its start, in blocks of whole lines. A regular file over 1 MB is read
// again for each pass, through a buffer that stays in the cache; a smaller
// one, and an input that cannot be read twice (a pipe, a FIFO, a terminal,
// standard input), is read once, whole, into memory; a script handed over
// as text is used as it is. Asked to, it makes sure a regular file did not
// change while it was read: the same size and times at the end as at the
// start, and the same bytes in every pass.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "check_core.h"

namespace pagelint {

// What tells a regular file changed: its identity, size and times.
struct FileState {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified_s = 0, modified_ns = 0, changed_s = 0, changed_ns = 0;
    bool operator==(const FileState &) const = default;
};

class ScriptInput {
public:
    // Where a regular file is read into, kept by the caller from file to file
    // and outliving the input: whole holds a small file read once, buffer
    // the blocks of a larger one.
    struct Memory {
        std::vector<char> &buffer;
        std::string &whole;
    };

    // Opens path; a folder or a path that cannot be opened or read is a
    // failure. Throws std::bad_alloc when an input read whole does not fit.
    // A regular file of up to small_file bytes is read once, whole; a larger
    // one is read again for each pass.
    static std::variant<ScriptInput, ReadFailure> open(std::string_view path, Memory memory, Changes changes);
    // Reading a small file once spares the second pass its reads (some 5 %
    // on files of 130 KB) at the cost of a bounded buffer.
    static constexpr std::uint64_t small_file = std::uint64_t{1} << 20;
    // Reads what fd reads from where it stands to its end, a regular file as
    // open reads it; fd stays open and must outlive the input.
    static std::variant<ScriptInput, ReadFailure> read(int fd, Memory memory, Changes changes);
    // A view of text, which must outlive the input.
    static ScriptInput of_text(std::string_view text);

    ScriptInput(ScriptInput &&other) noexcept;
    ScriptInput &operator=(ScriptInput &&other) noexcept;
    ~ScriptInput();

    // Calls on_lines(std::string_view) with the whole input in order, in
    // pieces that end with a line end; only the last may end without one. A
    // line longer than a block makes the piece grow to hold it. A pass cut
    // short (the file was cut, or a read failed) gives the failure; so, when
    // changes are detected, does a pass that read other bytes than the first
    // or that ends with the file's size or times not those it had at the
    // start.
    template <class OnLines> std::optional<ReadFailure> each_block(OnLines &&on_lines);

private:
    ScriptInput() = default;
    static constexpr std::size_t block_size = std::size_t{128} << 10;  // stays in the cache

    // Reads a regular file or, when fd is none, keeps a stream read whole.
    static std::variant<ScriptInput, ReadFailure> of_descriptor(int fd, bool owned, Memory memory, Changes changes);
    // Reads into buffer_ from where kept bytes end: the count got, 0 at the
    // end, or a failure.
    std::variant<std::size_t, ReadFailure> read_block(std::size_t kept);
    // At the end of a pass: the failure when the file is not as it was.
    std::optional<ReadFailure> end_pass(std::size_t digest);

    int fd_ = -1;                          // a regular file, read again each pass
    bool owned_ = false;                   // fd_ is closed with the input
    std::string held_;                     // an input read whole
    std::string_view text_;                // what is read whole: held_ or the caller's text
    std::uint64_t start_ = 0;              // where the passes begin in fd_
    std::optional<std::uint64_t> length_;  // bytes the first pass of the file read
    std::uint64_t offset_ = 0;             // of the pass under way, from start_
    std::vector<char> *buffer_ = nullptr;
    std::optional<FileState> opened_;  // when changes are detected: the file at the start
    std::size_t digest_ = 0;           // of the bytes of the first pass
};

template <class OnLines> std::optional<ReadFailure> ScriptInput::each_block(OnLines &&on_lines) {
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
    std::size_t digest = 0;
    // Pieces fall alike in two passes over the same bytes, so their hashes
    // sum up the bytes of the pass.
    const auto take = [&](std::string_view piece) {
        if (opened_) digest = digest * 1099511628211u ^ std::hash<std::string_view>{}(piece);
        on_lines(piece);
    };
    for (;;) {
        const auto read = read_block(kept);
        if (const auto *failure = std::get_if<ReadFailure>(&read)) return *failure;
        const std::size_t got = std::get<std::size_t>(read);
        const std::string_view held(buffer_->data(), kept + got);
        if (got == 0) {
            if (!held.empty()) take(held);
            return end_pass(digest);
        }
        // Only the bytes just read can hold the block's last line end.
        const void *last = memrchr(held.data() + kept, '\n', got);
        if (!last) {
            kept = held.size();
            continue;
        }
        const std::size_t lines = static_cast<std::size_t>(static_cast<const char *>(last) - held.data()) + 1;
        take(held.substr(0, lines));
        kept = held.size() - lines;
        std::memmove(buffer_->data(), buffer_->data() + lines, kept);
    }
}

}  // namespace pagelint
