// Old map files opened for reading through the engine's streams, closed with
// their owner, the signature check of the files that have one, and reading
// by file position for the passes that stream an old file into a new one.
#pragma once

#include <duvazav.h>
#include <duvazav_stream.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace resize {

using duvazav::Stream;

// The file opened, or none with errno set when it can't be: iopen would end
// the run on such a file.
std::optional<Stream> try_open_input(const std::string &name);
// An open old file read by position, without moving its stream: positions
// count from the stream's origin, and nothing past its length is read. The
// length is 64 bits, also for a plain file too long for a stream's length.
class InputFile {
public:
    explicit InputFile(Stream stream);

    int64_t length() const { return length_; }
    // The descriptor and where a position lies in the physical file, for
    // copies made by the kernel.
    int fd() const { return fd_; }
    int64_t physical(int64_t position) const { return origin_ + position; }
    IFILE *stream() const { return stream_.get(); }

    // Fills out from that position; returns how many bytes the file held
    // there. The rest of out is left as it was.
    size_t read_at(int64_t position, std::span<std::byte> out) const;

    // Fails with cannot_read when the file gives fewer bytes than it held
    // when opened: cut short by another program, or a read error (errno given).
    [[noreturn]] void cut_short(int error = 0) const;

private:
    Stream stream_;
    int fd_;
    int64_t origin_;
    int64_t length_;
};

}  // namespace resize
