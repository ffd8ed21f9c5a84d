// The journal of a map set's switch: the moves of its temporaries to their
// names, written and synced before the first of them, so that a run killed
// in the middle can be finished. It is text:
//   zal resize journal 2
//   .map .resize-0123456789abcdef-a1B2c3 2049:1234567:8384:1734567890.123456789 2049:1234500:8192:1734500000.000000000
// one line per file of the set, at most once each, in the order of the moves:
// the file, its temporary, the identity (device:inode:size:modified) of the
// new file the run wrote there, and that of the file it replaces, or "-"
// when there was none. A recovery finishes the moves only onto the files
// the journal was written for.
#pragma once

#include "file_identity.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace resize {

struct JournalMove {
    int file;                              // index in map_extensions
    std::string temporary;                 // file name in the folder of the file's target
    FileIdentity written;                  // the new file, under the temporary's name
    std::optional<FileIdentity> replaced;  // the file under the target's name then
};

// Larger files are no journal of this tool.
inline constexpr size_t max_journal_bytes = 2048;

std::string journal_text(std::span<const JournalMove> moves);

// The moves, or nothing for bytes that are not a whole journal of this
// version: a wrong first line, an unknown or repeated file, a name that is
// not a temporary's, an identity not written as journal_text writes it, a
// missing line end, or more than max_journal_bytes.
std::optional<std::vector<JournalMove>> read_journal(std::span<const std::byte> bytes);

}  // namespace resize
