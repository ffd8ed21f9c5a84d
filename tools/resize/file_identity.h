// What tells one file from another for a recovery: its device, inode, size
// and modification time. A file replaced under its name, written to or cut
// keeps no identity it had.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace resize {

struct FileIdentity {
    uint64_t device = 0, inode = 0;
    int64_t size = 0;
    int64_t modified_seconds = 0;
    int64_t modified_nanoseconds = 0;  // 0 to 999999999

    bool operator==(const FileIdentity &) const = default;
};

FileIdentity identity_of(const struct stat &st);

// A name as it stands in its folder, not followed if it is a link.
struct FileState {
    enum Kind { missing, regular, other, unknown } kind = missing;  // other: a folder, a link, a FIFO...
    FileIdentity identity;                                          // of a regular file or another kind
    int error = 0;                                                  // why lstat failed (unknown)

    bool is_regular(const FileIdentity &id) const { return kind == regular && identity == id; }
    bool exists() const { return kind == regular || kind == other; }
};

FileState file_state(const std::string &name);

// How a file differs from the one it was recorded as, in a few words:
// "another file", "now 9000 bytes where it had 8384", "modified since".
std::string how_it_differs(const FileIdentity &now, const FileIdentity &recorded);

}  // namespace resize
