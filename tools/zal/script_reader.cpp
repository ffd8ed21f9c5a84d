// One bounded reader for every kind of input: the size of a regular file
// only sizes the first block, and the text grows as reads return bytes.
#include "script_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>

namespace zal {

namespace {

using pagelint::ReadFailure;

// Reads one input whole into a string. read_script picks the descriptor, standard input or a newly
// opened file, and read_all grows the text until a read returns nothing. An opened file is closed
// on every way out by its owner, while standard input is passed as a bare number and stays open.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor twice.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::variant<std::string, ReadFailure> read_all(int fd) {
    struct stat info{};
    if (fstat(fd, &info) != 0) return ReadFailure{ReadFailure::Kind::read_error, errno};
    if (S_ISDIR(info.st_mode)) return ReadFailure{ReadFailure::Kind::is_directory, EISDIR};
    constexpr std::size_t block = std::size_t{64} << 10;
    std::string text;
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::uint64_t>(info.st_size);
        // Keeps the sum below from overflowing.
        if (size >= text.max_size() - block) throw std::bad_alloc();
        // The spare byte gives the last read, the one that returns 0, room without another block:
        // a file of 100000 bytes reserves 100001.
        text.reserve(static_cast<std::size_t>(size) + 1);
    }
    std::size_t held = 0;
    for (;;) {
        // Room is made before each read that needs it, since a read of 0 bytes would return 0 and
        // pass for the end.
        if (held == text.size()) {
            if (text.max_size() - text.size() < block) throw std::bad_alloc();
            text.resize(std::max(text.size() + block, text.capacity()));
        }
        const ssize_t got = read(fd, text.data() + held, text.size() - held);
        if (got < 0) {
            if (errno == EINTR) continue;
            return ReadFailure{ReadFailure::Kind::read_error, errno};
        }
        if (got == 0) break;
        held += static_cast<std::size_t>(got);
    }
    text.resize(held);
    return text;
}

}  // namespace

std::variant<std::string, ReadFailure> read_script(const CheckInput &input) {
    if (input.source == CheckInput::Source::standard_input) return read_all(STDIN_FILENO);
    const Descriptor file(open(input.name.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return ReadFailure{ReadFailure::Kind::cannot_open, errno};
    return read_all(file.get());
}

}  // namespace zal
