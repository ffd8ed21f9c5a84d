// IFILE streams over plain files and attached files. Positions and the
// logical end are relative to the stream's origin inside the physical file.
#include "attach.h"

#include <duvazav.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

char *copy_name(const char *name) {
    const size_t n = std::strlen(name);
    // M_get fills the block with zeros, so the extra byte already ends the copy.
    auto *copy = static_cast<char *>(M_get(static_cast<int>(n) + 1, 1));
    std::memcpy(copy, name, n);
    return copy;
}

// The stream takes over fp and holds its own copy of the name; iclose releases both.
IFILE *make_stream(FILE *fp, int32_t length, int32_t origin, const char *name) {
    auto *stream = static_cast<IFILE *>(M_get(1, sizeof(IFILE)));
    stream->length = length;
    stream->origin = origin;
    stream->name = copy_name(name);
    stream->fp = fp;
    return stream;
}

}  // namespace

extern "C" {

IFILE *iopen(const char *name) {
    // A file on disk wins over an attached one of the same name.
    if (FILE *fp = std::fopen(name, "rb")) return make_stream(fp, filelength(fileno(fp)), 0, name);
    const ATTACHED_FILE *entry = attach_find(name);
    if (!entry) osko_panic("iopen: Could not open file", name);
    FILE *fp = std::fopen(entry->host, "rb");
    if (!fp) osko_panic("iopen: fopen failed on file", entry->host);
    // Starting at the range's offset makes itell report 0 for a newly opened attached file.
    std::fseek(fp, entry->offset, SEEK_SET);
    return make_stream(fp, entry->length, entry->offset, entry->host);
}

IFILE *iopen_write(const char *name) {
    FILE *fp = std::fopen(name, "wb+");
    if (!fp) osko_panic("iopen_write: cannot create file:", name);
    return make_stream(fp, 0, 0, name);
}

void iclose(IFILE *stream) {
    if (!stream) return;
    std::fclose(stream->fp);
    // The name goes first, since its pointer is lost with the stream.
    M_free(stream->name);
    M_free(stream);
}

int iread(void *buffer, int count, IFILE *stream) {
    // A negative count would turn into a huge size_t in the cast below.
    if (count <= 0) return 0;
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(count), stream->fp));
}

int iwrite(const void *buffer, int count, IFILE *stream) {
    if (count <= 0) return 0;
    return static_cast<int>(std::fwrite(buffer, 1, static_cast<size_t>(count), stream->fp));
}

// With an origin of 100, physical position 130 is reported as 30.
int itell(IFILE *stream) { return static_cast<int>(std::ftell(stream->fp) - stream->origin); }

int iseek(IFILE *stream, int offset, int whence) {
    if (!stream) return 0;
    const long origin = stream->origin;
    switch (whence) {
        case 0: return std::fseek(stream->fp, origin + offset, SEEK_SET);
        // The end is that of the range, not of the host file: origin 100, length 50 and offset -10
        // lead to physical position 140.
        case 2: return std::fseek(stream->fp, origin + stream->length + offset, SEEK_SET);
        // Every whence other than 0 and 2 moves from the current position, where the origin plays
        // no part.
        default: return std::fseek(stream->fp, offset, SEEK_CUR);
    }
}

// True as soon as the position reaches the logical end, without a read having to fail first as
// feof needs. Origin 100 and length 50 give 1 from physical position 150 on.
int ieof(IFILE *stream) { return std::ftell(stream->fp) >= static_cast<long>(stream->origin) + stream->length ? 1 : 0; }

int ifilelength(IFILE *stream) { return stream->length; }

int iexist(const char *name) {
    // Looks in the same order as iopen, but tests only that the file exists, not that it can be
    // read.
    if (access(name, F_OK) == 0) return 1;
    return attach_find(name) ? 1 : 0;
}

}  // extern "C"
