// Opening a script and reading its bytes: whole for an input that cannot be
// read twice, in blocks at given offsets for a regular file.
#include "script_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pagelint {

namespace {

constexpr std::size_t least_room = std::size_t{64} << 10;

ReadFailure failure_of(int error) {
    return {error == EISDIR ? ReadFailure::Kind::is_directory : ReadFailure::Kind::read_error, error};
}

// Everything fd reads to its end, or the failure.
std::variant<std::string, ReadFailure> read_whole(int fd) {
    std::string bytes;
    bytes.resize(least_room);
    std::size_t held = 0;
    for (;;) {
        if (held == bytes.size()) {
            if (bytes.size() > std::numeric_limits<std::size_t>::max() / 4) throw std::bad_alloc();
            bytes.resize(2 * bytes.size());
        }
        const ssize_t got = ::read(fd, bytes.data() + held, bytes.size() - held);
        if (got < 0) {
            if (errno == EINTR) continue;
            return failure_of(errno);
        }
        if (got == 0) break;
        held += static_cast<std::size_t>(got);
    }
    bytes.resize(held);
    return bytes;
}

}  // namespace

ScriptInput ScriptInput::of_text(std::string_view text) {
    ScriptInput input;
    input.text_ = text;
    return input;
}

std::variant<ScriptInput, ReadFailure> ScriptInput::read(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return failure_of(errno);
    if (S_ISDIR(info.st_mode)) return failure_of(EISDIR);
    auto whole = read_whole(fd);
    if (auto *failure = std::get_if<ReadFailure>(&whole)) return *failure;
    ScriptInput input;
    input.held_ = std::move(std::get<std::string>(whole));
    input.text_ = input.held_;
    return input;
}

std::variant<ScriptInput, ReadFailure> ScriptInput::open(std::string_view path) {
    const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ReadFailure{ReadFailure::Kind::cannot_open, errno};
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        ScriptInput input;
        input.fd_ = fd;
        return input;
    }
    auto input = read(fd);
    ::close(fd);
    return input;
}

ScriptInput::ScriptInput(ScriptInput &&other) noexcept { *this = std::move(other); }

ScriptInput &ScriptInput::operator=(ScriptInput &&other) noexcept {
    if (this == &other) return *this;
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    const bool own = other.text_.data() == other.held_.data();
    held_ = std::move(other.held_);
    text_ = own ? std::string_view(held_) : other.text_;
    length_ = other.length_;
    offset_ = other.offset_;
    buffer_ = std::move(other.buffer_);
    return *this;
}

ScriptInput::~ScriptInput() {
    if (fd_ >= 0) ::close(fd_);
}

std::variant<std::size_t, ReadFailure> ScriptInput::read_block(std::size_t kept) {
    std::size_t want = block_size;
    if (length_) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *length_ - offset_));
    if (buffer_.size() < kept + block_size) buffer_.resize(kept + block_size);
    for (;;) {
        if (want == 0) return std::size_t{0};
        const ssize_t got = ::pread(fd_, buffer_.data() + kept, want, static_cast<off_t>(offset_));
        if (got < 0) {
            if (errno == EINTR) continue;
            return failure_of(errno);
        }
        // A later pass that ends early reads a file that was cut meanwhile.
        if (got == 0 && length_ && offset_ < *length_) return ReadFailure{ReadFailure::Kind::read_error, 0};
        offset_ += static_cast<std::uint64_t>(got);
        return static_cast<std::size_t>(got);
    }
}

}  // namespace pagelint
