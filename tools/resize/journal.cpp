// The journal's text and its one reader, which takes nothing it does not
// check: each line is matched whole against what it may hold.
#include "journal.h"

#include "names.h"
#include "output_names.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

constexpr std::string_view first_line = "zal resize journal 1";

int file_index(std::string_view extension) {
    for (size_t i = 0; i < std::size(map_extensions); ++i)
        if (extension == map_extensions[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::string journal_text(std::span<const JournalMove> moves) {
    std::string text(first_line);
    text += '\n';
    for (const JournalMove &move : moves) text += std::string(map_extensions[move.file]) + ' ' + move.temporary + '\n';
    return text;
}

std::optional<std::vector<JournalMove>> read_journal(std::span<const std::byte> bytes) {
    if (bytes.size() > max_journal_bytes) return std::nullopt;
    std::string_view text(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    std::vector<JournalMove> moves;
    bool seen[std::size(map_extensions)] = {};
    for (bool first = true; !text.empty(); first = false) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (line != first_line) return std::nullopt;
            continue;
        }
        const size_t space = line.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        const int file = file_index(line.substr(0, space));
        const std::string_view name = line.substr(space + 1);
        if (file < 0 || seen[file] || !is_temporary_name(name)) return std::nullopt;
        seen[file] = true;
        moves.push_back({file, std::string(name)});
    }
    if (moves.empty()) return std::nullopt;
    return moves;
}
