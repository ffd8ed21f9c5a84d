// The journal's text and its one reader, which takes nothing it does not
// check: each line is matched whole against what it may hold, and each
// number must read back as the writer writes it.
#include "journal.h"

#include "output_names.h"

#include <resize/names.h>

#include <charconv>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace resize {

namespace {

// Turns the moves of a switch into the journal's text and that text back into moves. journal_text
// writes the first line and then one line per move; read_journal takes the fields off in the same
// order and gives up on the whole text at the first thing that doesn't fit. Both directions share
// identity_text, so a change to the line format has to be made in the writer and the reader
// together.
constexpr std::string_view first_line = "zal resize journal 2";
constexpr std::string_view no_file = "-";

int file_index(std::string_view extension) {
    for (size_t i = 0; i < std::size(map_extensions); ++i)
        if (extension == map_extensions[i]) return static_cast<int>(i);
    // The reader must test for -1 before it uses the index on its seen array.
    return -1;
}

std::string identity_text(const FileIdentity &id) {
    char nanoseconds[16];
    // Padded to nine digits, as 5 becomes 000000005, because read_identity accepts no other
    // length.
    std::snprintf(nanoseconds, sizeof nanoseconds, "%09lld", static_cast<long long>(id.modified_nanoseconds));
    return std::to_string(id.device) + ':' + std::to_string(id.inode) + ':' + std::to_string(id.size) + ':' +
           std::to_string(id.modified_seconds) + '.' + nanoseconds;
}

// The next field up to `end`, taken off the text.
std::string_view field(std::string_view &text, char end) {
    // Without the end character the whole rest is the field and the text becomes empty, so missing
    // later fields come out empty and fail their checks.
    const size_t at = text.find(end);
    const std::string_view f = text.substr(0, at);
    text.remove_prefix(at == std::string_view::npos ? text.size() : at + 1);
    return f;
}

template <typename Number> bool number(std::string_view text, Number &n) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Trailing characters, an empty field and a value too large for the type are all refused.
    return ec == std::errc() && end == text.data() + text.size();
}

// Only the writer's own spelling, so that a journal reads back to its text.
std::optional<FileIdentity> read_identity(std::string_view text) {
    const std::string_view whole = text;
    FileIdentity id;
    // The order matters: each call takes its field off the text, and only the nanoseconds are left
    // when the size is tested.
    if (!number(field(text, ':'), id.device) || !number(field(text, ':'), id.inode) ||
        !number(field(text, ':'), id.size) || !number(field(text, '.'), id.modified_seconds) || text.size() != 9 ||
        !number(text, id.modified_nanoseconds) || id.size < 0 || id.modified_nanoseconds < 0)
        return std::nullopt;
    // from_chars takes 007 as 7, which is written back as 7 and so refused here.
    if (identity_text(id) != whole) return std::nullopt;
    return id;
}

}  // namespace

std::string journal_text(std::span<const JournalMove> moves) {
    std::string text(first_line);
    text += '\n';
    // Spaces and line ends separate the fields, so a temporary's name must hold neither.
    for (const JournalMove &move : moves)
        text += std::string(map_extensions[move.file]) + ' ' + move.temporary + ' ' + identity_text(move.written) +
                ' ' + (move.replaced ? identity_text(*move.replaced) : std::string(no_file)) + '\n';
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
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (line != first_line) return std::nullopt;
            continue;
        }
        const int file = file_index(field(line, ' '));
        const std::string_view name = field(line, ' ');
        const auto written = read_identity(field(line, ' '));
        // The rest of the line is taken whole, so an extra field after the dash makes it neither a
        // dash nor an identity.
        const std::string_view replaced = line;
        if (file < 0 || seen[file] || !is_temporary_name(name) || !written) return std::nullopt;
        JournalMove move{file, std::string(name), *written, std::nullopt};
        if (replaced != no_file) {
            move.replaced = read_identity(replaced);
            if (!move.replaced) return std::nullopt;
        }
        seen[file] = true;
        moves.push_back(std::move(move));
    }
    // A first line with no moves after it, or no bytes at all, is no journal.
    if (moves.empty()) return std::nullopt;
    return moves;
}

}  // namespace resize
