// The failures of the resize core, handed back to its front ends as values:
// what kind each is, the file it concerns and what went wrong in words, with
// the numbers that the messages of resize give.
#pragma once

#include <resize/map_size.h>

#include <cstdint>
#include <string>

namespace resize {

struct ResizeError {
    enum class Kind {
        cannot_open,           // an old file; error: errno
        cannot_create,         // an output file; error: errno
        wrong_signature,       // the .map, .mz2 or .mz3 file
        wrong_version,         // the .map file; found: the version it gives
        unusable_size,         // the .map file; size: the one it gives
        objects_too_large,     // the .mz1 file; found: its length
        wrong_wad_magic,       // the old .mz1 file; found: the word at byte 40
        cannot_read,           // error: errno, or 0 when the file was cut short during the run
        cannot_write,          // an output file; error: errno
        set_incomplete,        // an output the switch could not move to its name; error: errno
        name_too_long,         // a temporary's name, too long to be removed on an interrupt
        too_many_temporaries,  // no room to register one more temporary
    };

    Kind kind;
    std::string file;    // as the run names it
    std::string detail;  // what went wrong, in words that follow the file's name
    int error = 0;
    int64_t found = 0;
    MapSize size{};
};

ResizeError cannot_open(const std::string &file, int error);
ResizeError cannot_create(const std::string &file, int error);
ResizeError wrong_signature(const std::string &file);
ResizeError wrong_version(const std::string &file, uint32_t version);
ResizeError unusable_size(const std::string &file, MapSize size);
ResizeError objects_too_large(const std::string &file, int64_t length);
ResizeError wrong_wad_magic(const std::string &file, uint32_t magic);
ResizeError cannot_read(const std::string &file, int error);
ResizeError cannot_write(const std::string &file, int error);
// base: the map set whose journal a recovery finishes.
ResizeError set_incomplete(const std::string &file, int error, const std::string &base);
ResizeError name_too_long(const std::string &file);
ResizeError too_many_temporaries(const std::string &file);

}  // namespace resize
