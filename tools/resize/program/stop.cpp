// The failures of resize: a message on standard output and status 1, or the
// engine's panic, which the support library reports and the lump lookup
// names.
#include "stop.h"

#include <zal_maps.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace resize {

void stop(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::exit(1);
}

void stop_on_error(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::exit(1);
}

void stop(const ResizeError &e, const std::string &new_base) {
    using Kind = ResizeError::Kind;
    const char *file = e.file.c_str();
    switch (e.kind) {
        case Kind::cannot_open: osko_panic("iopen: Could not open file", file);
        case Kind::cannot_create: osko_panic("iopen_write: cannot create file:", file);
        case Kind::wrong_signature: stop("Unknown file format in map file '%s'\n", file);
        case Kind::wrong_version:
            stop("Current map version is 0x%x, but this is 0x%x\n", ZAL_MAP_VERSION, static_cast<unsigned>(e.found));
        case Kind::unusable_size: {
            // A cell count of 0 or below goes to the allocator, whose report of a
            // silly quantity ends the run; other sizes (too many cells, or both
            // sides negative) get a message of their own.
            const int64_t cells = int64_t{e.size.width} * e.size.height;
            if (cells <= 0 && cells >= INT_MIN) M_get(static_cast<int>(cells), sizeof(uint16_t));
            stop("Map file '%s' gives the unusable size %dx%d\n", file, e.size.width, e.size.height);
        }
        case Kind::objects_too_large:
            stop_on_error("The objects file '%s' holds %lld bytes; resize takes objects files of at most %d bytes: "
                          "the map was not resized.\n",
                          file, static_cast<long long>(e.found), INT32_MAX);
        // The lookup has always run on the new map's copy, and names it.
        case Kind::wrong_wad_magic: RejectWad(static_cast<uint32_t>(e.found), (new_base + ".mz1").c_str());
        case Kind::cannot_read:
            if (e.error != 0) stop_on_error("Could not read the file '%s': %s\n", file, std::strerror(e.error));
            stop_on_error("Could not read the file '%s': it was cut short during the run.\n", file);
        case Kind::set_incomplete:
            std::fprintf(stderr, "The map set '%s' is incomplete: run resize on it again or 'zal recover %s'.\n",
                         new_base.c_str(), new_base.c_str());
            [[fallthrough]];
        case Kind::cannot_write: stop("Could not write the file '%s': %s\n", file, std::strerror(e.error));
        case Kind::name_too_long: stop_on_error("resize: the file name '%s' is too long.\n", file);
        case Kind::too_many_temporaries: stop_on_error("resize: too many temporary files at once.\n");
    }
    std::exit(1);
}

}  // namespace resize
