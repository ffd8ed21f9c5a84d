// Regular files as they are; streams held in memory, then spooled to an
// unlinked temporary file, up to the limit.
#include "script_source.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zal {

namespace {

using pagelint::ReadFailure;

// Opens inputs for the checker and reads whole scripts for commands that hold them. open_source
// hands over regular files and folders as open descriptors; anything else goes to take_stream,
// which leaves a short stream in the caller's memory and spools a long one to a temporary file.
// read_script builds on open_source and copies either kind into one string. Descriptors are passed
// on by move, so each has one owner that closes it.
constexpr std::size_t chunk = std::size_t{128} << 10;

ReadFailure read_failure(int error) { return {ReadFailure::Kind::read_error, error}; }

// Reads fd into bytes from `held` on until bytes is full or the stream ends:
// the count now held, or the failure.
std::variant<std::size_t, ReadFailure> fill(int fd, std::string &bytes, std::size_t held) {
    // A pipe may return less than was asked, so the loop goes on; a count below bytes.size()
    // therefore means the end of the stream. The string keeps its size, and bytes past the count
    // are not input.
    while (held < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + held, bytes.size() - held);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return read_failure(errno);
        if (got == 0) break;
        held += static_cast<std::size_t>(got);
    }
    return held;
}

std::optional<ReadFailure> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return read_failure(errno);
        // A write may take only part of the bytes; the rest goes round again.
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return std::nullopt;
}

// An unlinked file in $TMPDIR (or /tmp), gone with its descriptor.
Descriptor temporary_file() {
    const char *folder = std::getenv("TMPDIR");
    if (!folder || *folder == '\0') folder = "/tmp";
    // O_TMPFILE creates the file without a name, so nothing is left to remove after a crash, and
    // O_EXCL keeps it from being linked to a name later.
    return Descriptor(::open(folder, O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600));
}

std::variant<Source, ReadFailure> take_stream(Descriptor stream, std::string &memory) {
    memory.resize(stream_in_memory + 1);  // one byte more tells a long stream
    const auto first = fill(stream.get(), memory, 0);
    if (const auto *failure = std::get_if<ReadFailure>(&first)) return *failure;
    std::size_t held = std::get<std::size_t>(first);
    // With a limit of 1048576 bytes the buffer has 1048577: a stream of exactly the limit stays in
    // memory, one byte more fills the buffer and is spooled.
    if (held <= stream_in_memory) {
        memory.resize(held);
        Source source;
        // A view, not a copy: it holds only until the caller changes memory. The file stays at -1,
        // which marks this kind of source.
        source.text = memory;
        return source;
    }
    Descriptor spool = temporary_file();
    if (spool.get() < 0) return read_failure(errno);
    std::uint64_t total = 0;
    for (;;) {
        // The first round writes the bytes already read above, later ones a chunk each. The limit
        // is tested before the write, so the spool never grows past it.
        total += held;
        if (total > stream_limit) return ReadFailure{ReadFailure::Kind::too_large, 0};
        if (const auto failure = write_all(spool.get(), std::string_view(memory.data(), held))) return *failure;
        memory.resize(chunk);
        const auto got = fill(stream.get(), memory, 0);
        if (const auto *failure = std::get_if<ReadFailure>(&got)) return *failure;
        held = std::get<std::size_t>(got);
        if (held == 0) break;
    }
    memory.clear();
    // The writes left the offset at the end, and a reader that goes on from there, as read_script
    // does, would find nothing.
    if (::lseek(spool.get(), 0, SEEK_SET) != 0) return read_failure(errno);
    Source source;
    source.file = std::move(spool);
    return source;
}

}  // namespace

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept {
    // Moving to itself would otherwise close the descriptor and then keep its number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

// Leaves -1 behind, so the destructor of a moved-from object closes nothing.
int Descriptor::release() { return std::exchange(fd_, -1); }

std::variant<Source, pagelint::ReadFailure> open_source(const CheckInput &input, std::string &memory) {
    // Standard input is read through a copy of its descriptor, which this
    // input may close; "-" given twice reads it once.
    Descriptor file(input.source == CheckInput::Source::standard_input
                        ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                        : ::open(input.name.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return ReadFailure{ReadFailure::Kind::cannot_open, errno};
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return read_failure(errno);
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return take_stream(std::move(file), memory);
    // Standard input redirected from a file may have been partly read already; checking starts
    // where it stands. A file just opened gives 0.
    const off_t at = ::lseek(file.get(), 0, SEEK_CUR);
    Source source;
    source.file = std::move(file);
    source.start = at > 0 ? static_cast<std::uint64_t>(at) : 0;
    return source;
}

std::variant<std::string, pagelint::ReadFailure> read_script(const CheckInput &input) {
    std::string memory;
    auto opened = open_source(input, memory);
    if (const auto *failure = std::get_if<ReadFailure>(&opened)) return *failure;
    const Source &source = std::get<Source>(opened);
    // The text lies in the local memory, so it must be copied before returning.
    if (source.file.get() < 0) return std::string(source.text);
    struct stat info {};
    if (::fstat(source.file.get(), &info) != 0) return read_failure(errno);
    // open_source lets folders through, so they are turned away here.
    if (S_ISDIR(info.st_mode)) return ReadFailure{ReadFailure::Kind::is_directory, 0};
    std::string text;
    std::size_t held = 0;
    for (;;) {
        if (held > stream_limit) return ReadFailure{ReadFailure::Kind::too_large, 0};
        // Reading goes on from the descriptor's own offset, so source.start is not needed here.
        text.resize(held + chunk);
        const auto got = fill(source.file.get(), text, held);
        if (const auto *failure = std::get_if<ReadFailure>(&got)) return *failure;
        held = std::get<std::size_t>(got);
        if (held < text.size()) break;
    }
    text.resize(held);
    return text;
}

}  // namespace zal
