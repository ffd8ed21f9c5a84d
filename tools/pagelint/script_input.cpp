// Opening a script and reading its bytes: whole for an input that cannot be
// read twice and for a small regular file, in blocks at given offsets for a
// larger one; and, when asked, whether a regular file stayed as it was.
#include "script_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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

constexpr ReadFailure changed{ReadFailure::Kind::changed, 0};

FileState state_from(const struct stat &info) {
    return {static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            info.st_mtim.tv_sec,
            info.st_mtim.tv_nsec,
            info.st_ctim.tv_sec,
            info.st_ctim.tv_nsec};
}

std::optional<FileState> state_of(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    return state_from(info);
}

// Everything fd reads to its end into bytes, or the failure. The size of a
// regular file only sizes the first read; the text grows as reads return
// bytes, so a file that grows meanwhile is read whole all the same.
std::optional<ReadFailure> read_whole(int fd, const struct stat &info, std::string &bytes) {
    bytes.clear();
    std::size_t room = least_room;
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::uint64_t>(info.st_size);
        if (size >= bytes.max_size() / 2) throw std::bad_alloc();
        room = std::max(room, static_cast<std::size_t>(size) + 1);
    }
    bytes.resize(room);  // within the room kept from an earlier input, no new memory
    std::size_t held = 0;
    for (;;) {
        if (held == bytes.size()) {
            if (bytes.size() > bytes.max_size() / 4) throw std::bad_alloc();
            bytes.resize(2 * bytes.size());
        }
        const ssize_t got = ::read(fd, bytes.data() + held, bytes.size() - held);
        if (got < 0) {
            if (errno == EINTR) continue;
            bytes.clear();
            return failure_of(errno);
        }
        if (got == 0) break;
        held += static_cast<std::size_t>(got);
    }
    bytes.resize(held);
    return std::nullopt;
}

// Closes a descriptor the input was given to own unless the input keeps it.
struct Closer {
    int fd;
    ~Closer() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

ScriptInput ScriptInput::of_text(std::string_view text) {
    ScriptInput input;
    input.text_ = text;
    return input;
}

std::variant<ScriptInput, ReadFailure> ScriptInput::of_descriptor(int fd, bool owned, Memory memory, Changes changes) {
    Closer closer{owned ? fd : -1};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return failure_of(errno);
    if (S_ISDIR(info.st_mode)) return failure_of(EISDIR);
    ScriptInput input;
    if (!S_ISREG(info.st_mode)) {
        if (const auto failure = read_whole(fd, info, input.held_)) return *failure;
        input.text_ = input.held_;
        return input;
    }
    // A descriptor given by the caller is read from where it stands.
    const off_t at = owned ? 0 : ::lseek(fd, 0, SEEK_CUR);
    const std::uint64_t start = at > 0 ? static_cast<std::uint64_t>(at) : 0;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const bool detect = changes == Changes::detected;
    if (size - std::min(size, start) <= small_file) {
        if (const auto failure = read_whole(fd, info, memory.whole)) return *failure;
        if (detect && state_of(fd) != state_from(info)) return changed;
        input.text_ = memory.whole;
        return input;
    }
    input.fd_ = fd;
    input.owned_ = owned;
    closer.fd = -1;
    input.start_ = start;
    input.buffer_ = &memory.buffer;
    if (detect) input.opened_ = state_from(info);
    return input;
}

std::variant<ScriptInput, ReadFailure> ScriptInput::read(int fd, Memory memory, Changes changes) {
    return of_descriptor(fd, false, memory, changes);
}

std::variant<ScriptInput, ReadFailure> ScriptInput::open(std::string_view path, Memory memory, Changes changes) {
    const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ReadFailure{ReadFailure::Kind::cannot_open, errno};
    return of_descriptor(fd, true, memory, changes);
}

ScriptInput::ScriptInput(ScriptInput &&other) noexcept { *this = std::move(other); }

ScriptInput &ScriptInput::operator=(ScriptInput &&other) noexcept {
    if (this == &other) return *this;
    if (fd_ >= 0 && owned_) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    owned_ = other.owned_;
    const bool own = other.text_.data() == other.held_.data();
    held_ = std::move(other.held_);
    text_ = own ? std::string_view(held_) : other.text_;
    start_ = other.start_;
    length_ = other.length_;
    offset_ = other.offset_;
    buffer_ = other.buffer_;
    opened_ = other.opened_;
    digest_ = other.digest_;
    return *this;
}

ScriptInput::~ScriptInput() {
    if (fd_ >= 0 && owned_) ::close(fd_);
}

std::variant<std::size_t, ReadFailure> ScriptInput::read_block(std::size_t kept) {
    std::size_t want = block_size;
    if (length_) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *length_ - offset_));
    if (buffer_->size() < kept + block_size) buffer_->resize(kept + block_size);
    for (;;) {
        if (want == 0) return std::size_t{0};
        const ssize_t got = ::pread(fd_, buffer_->data() + kept, want, static_cast<off_t>(start_ + offset_));
        if (got < 0) {
            if (errno == EINTR) continue;
            return failure_of(errno);
        }
        // A later pass that ends early reads a file that was cut meanwhile.
        if (got == 0 && length_ && offset_ < *length_)
            return opened_ ? changed : ReadFailure{ReadFailure::Kind::read_error, 0};
        offset_ += static_cast<std::uint64_t>(got);
        return static_cast<std::size_t>(got);
    }
}

std::optional<ReadFailure> ScriptInput::end_pass(std::size_t digest) {
    const bool first = !length_;
    if (first) {
        length_ = offset_;
        digest_ = digest;
    }
    if (!opened_) return std::nullopt;
    if ((!first && digest != digest_) || state_of(fd_) != opened_) return changed;
    return std::nullopt;
}

}  // namespace pagelint
