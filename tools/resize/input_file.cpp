// The signature check of the .map, .mz2 and .mz3 files, and old files read
// by position.
#include <resize/input_file.h>

#include "failed.h"
#include "file_steps.h"

#include <zal_map_set.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace resize {

namespace {

// Opens old map files as engine streams and reads them by position. A failed open, signature check
// or read goes to fail() with the file's name. InputFile takes over an opened stream, works out
// its length once, and read_at then uses pread, which leaves the descriptor's own offset alone.
struct FileCloser {
    void operator()(FILE *file) const { std::fclose(file); }
};

}  // namespace

std::optional<Stream> try_open_input(const std::string &name) {
    {
        // A plain fopen goes first, so a file that can't be opened gives nullopt before iopen is
        // called.
        const std::unique_ptr<FILE, FileCloser> probe(std::fopen(name.c_str(), "rb"));
        if (!probe) return std::nullopt;
    }
    return Stream(iopen(name.c_str()));
}

Stream open_input(const std::string &name) {
    std::optional<Stream> opened = try_open_input(name);
    if (!opened) fail(cannot_open(name, errno));
    return std::move(*opened);
}

void check_signature(IFILE *stream, const unsigned char *signature, const std::string &name) {
    if (!zal::maps::read_signature(stream, signature)) fail(wrong_signature(name));
}

namespace {

// A stream's length is the low 32 bits of a plain file's size; an attached
// file's is its own.
int64_t length_of(const IFILE &stream) {
    struct stat st;
    // A plain 5 GiB file has a stream length of 1073741824, its low 32 bits; they match, so the
    // full 5368709120 is returned.
    if (stream.origin == 0 && fstat(fileno(stream.fp), &st) == 0 && static_cast<int32_t>(st.st_size) == stream.length)
        return st.st_size;
    return std::max<int64_t>(0, stream.length);
}

}  // namespace

InputFile::InputFile(Stream stream)
    : stream_(std::move(stream)), fd_(fileno(stream_->fp)), origin_(stream_->origin), length_(length_of(*stream_)) {}

void InputFile::cut_short(int error) const { fail(cannot_read(stream_->name, error)); }

size_t InputFile::read_at(int64_t position, std::span<std::byte> out) const {
    if (position < 0 || position >= length_) return 0;
    // With length 100, a 40-byte request at 90 is cut to 10 bytes.
    out = out.first(static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(out.size()), length_ - position)));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n =
            pread(fd_, out.data() + done, out.size() - done, physical(position) + static_cast<int64_t>(done));
        if (n < 0 && errno == EINTR) continue;
        // The range was already cut to the length, so an end of file here is a failure, reported
        // with error 0.
        if (n <= 0) cut_short(n < 0 ? errno : 0);
        done += static_cast<size_t>(n);
    }
    return done;
}

}  // namespace resize
