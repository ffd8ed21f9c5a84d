// Opening an input of `zal check` for the checker with memory bounded: a
// regular file is read by the checker in passes; a stream (standard input, a
// pipe, a FIFO, a device), which can be read only once, is taken whole first,
// in memory while it is short and into an unlinked temporary file once it is
// long, and refused past a limit, since an endless one would fill the disk.
#pragma once

#include <check_core.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "check_inputs.h"

namespace zal {

// A stream of more bytes than this is not checked.
inline constexpr std::uint64_t stream_limit = std::uint64_t{1} << 30;
// A stream longer than this goes to a temporary file in $TMPDIR.
inline constexpr std::uint64_t stream_in_memory = std::uint64_t{1} << 20;

// A file descriptor closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor &&other) noexcept : fd_(other.release()) {}
    Descriptor &operator=(Descriptor &&other) noexcept;
    ~Descriptor();
    int get() const { return fd_; }
    int release();

private:
    int fd_;
};

// What the checker reads: a regular file (the script itself or the temporary
// file that holds a stream), from offset start; or, for a short stream, its
// text in the caller's memory.
struct Source {
    Descriptor file;
    std::uint64_t start = 0;
    std::string_view text;
};

// Opens a path or standard input (not an unusable input). memory holds a
// short stream and is kept by the caller from input to input. A folder is
// handed to the checker, which says what it is.
std::variant<Source, pagelint::ReadFailure> open_source(const CheckInput &input, std::string &memory);

// The whole script an input names (not an unusable input), for a command
// that holds it: up to stream_limit bytes.
std::variant<std::string, pagelint::ReadFailure> read_script(const CheckInput &input);

}  // namespace zal
