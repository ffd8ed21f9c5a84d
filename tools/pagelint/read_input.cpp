// Reading an input to its end in as few reads as its size allows.
#include "read_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pagelint {

namespace {

// Closes the descriptor it holds.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

constexpr std::size_t least_room = std::size_t{64} << 10;

}  // namespace

std::variant<std::string, ReadFailure> read_descriptor(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return ReadFailure{ReadFailure::Kind::read_error, errno};
    if (S_ISDIR(info.st_mode)) return ReadFailure{ReadFailure::Kind::is_directory, EISDIR};
    std::string bytes;
    // A regular file's size is known: one buffer of that size (and one byte
    // more, to see the end) is read in one go. Other inputs grow the buffer.
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::uint64_t>(info.st_size);
        if (size >= std::numeric_limits<std::size_t>::max() / 2) throw std::bad_alloc();
        bytes.reserve(static_cast<std::size_t>(size) + 1);
    } else {
        bytes.reserve(least_room);
    }
    std::size_t held = 0;
    for (;;) {
        if (bytes.capacity() - held < 1) bytes.reserve(std::max(2 * bytes.capacity(), least_room));
        bytes.resize(bytes.capacity());
        const ssize_t got = ::read(fd, bytes.data() + held, bytes.size() - held);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            return ReadFailure{error == EISDIR ? ReadFailure::Kind::is_directory : ReadFailure::Kind::read_error,
                               error};
        }
        if (got == 0) break;
        held += static_cast<std::size_t>(got);
    }
    bytes.resize(held);
    return bytes;
}

std::variant<std::string, ReadFailure> read_path(std::string_view path) {
    const Descriptor fd(::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return ReadFailure{ReadFailure::Kind::cannot_open, errno};
    return read_descriptor(fd.get());
}

}  // namespace pagelint
