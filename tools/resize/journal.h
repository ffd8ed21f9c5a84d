// The journal of a map set's switch: the moves of its temporaries to their
// names, written and synced before the first of them, so that a run killed
// in the middle can be finished. It is text:
//   zal resize journal 1
//   .map .resize-0123456789abcdef-a1B2c3
// one line per file of the set, at most once each, in the order of the moves.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct JournalMove {
    int file;               // index in map_extensions
    std::string temporary;  // file name in the folder of the file's target
};

// Larger files are no journal of this tool.
inline constexpr size_t max_journal_bytes = 1024;

std::string journal_text(std::span<const JournalMove> moves);

// The moves, or nothing for bytes that are not a whole journal: a wrong
// first line, an unknown or repeated file, a name that is not a temporary's,
// a missing line end, or more than max_journal_bytes.
std::optional<std::vector<JournalMove>> read_journal(std::span<const std::byte> bytes);
