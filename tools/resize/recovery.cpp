// Finishing a journal's moves and clearing a map set's temporaries.
#include "recovery.h"

#include "journal.h"
#include "names.h"
#include "output_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <iterator>
#include <set>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The journal's bytes, at most one more than a journal may hold; nothing
// when there is no journal.
std::optional<std::vector<std::byte>> journal_bytes(const std::string &name, std::string &failure) {
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) failure = "cannot open '" + name + "': " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::byte> bytes(max_journal_bytes + 1);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failure = "cannot read '" + name + "': " + std::strerror(errno);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    return bytes;
}

void finish_moves(const std::string &base, Recovery &r) {
    const std::string journal = journal_name(base);
    const auto bytes = journal_bytes(journal, r.failure);
    if (!bytes || !r.failure.empty()) return;
    const auto moves = read_journal(*bytes);
    if (!moves) {
        r.failure = "'" + journal + "' is not a journal of resize; remove it once the map set is checked";
        return;
    }
    // Each move must name a temporary of its own file's target.
    std::vector<std::pair<std::string, std::string>> renames;
    for (const JournalMove &move : *moves) {
        const std::string target = output_target(base + map_extensions[move.file]);
        if (!is_temporary_of(move.temporary, target)) {
            r.failure = "'" + journal + "' names a file that is not a temporary of '" + target + "'";
            return;
        }
        renames.emplace_back((fs::path(folder_of(target)) / move.temporary).string(), target);
    }
    r.journal = true;
    std::set<std::string> folders;
    for (const auto &[temp, target] : renames) {
        folders.insert(folder_of(target));
        if (access(temp.c_str(), F_OK) != 0) continue;  // moved before the run ended
        if (std::rename(temp.c_str(), target.c_str()) != 0) {
            r.failure = "cannot move '" + temp + "' to '" + target + "': " + std::strerror(errno);
            return;
        }
        ++r.moved;
    }
    for (const std::string &folder : folders) sync_folder(folder);
    if (unlink(journal.c_str()) != 0) r.failure = "cannot remove '" + journal + "': " + std::strerror(errno);
}

void remove_temporaries(const std::string &of, Recovery &r) {
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder_of(of), ec)) {
        const std::string name = entry.path().filename().string();
        if (is_temporary_of(name, of) && fs::remove(entry.path(), ec)) ++r.removed;
    }
}

}  // namespace

Recovery recover_map_set(const std::string &base) {
    Recovery r;
    finish_moves(base, r);
    if (!r.failure.empty()) return r;
    remove_temporaries(journal_name(base), r);
    for (const char *extension : map_extensions) remove_temporaries(output_target(base + extension), r);
    return r;
}

std::string recovery_line(const std::string &base, const Recovery &r) {
    const auto files = [](int n) { return std::to_string(n) + (n == 1 ? " file" : " files"); };
    if (!r.failure.empty()) return "Cannot recover the map set '" + base + "': " + r.failure + ".\n";
    if (r.journal)
        return "Finished the interrupted switch of the map set '" + base + "': " + files(r.moved) +
               " moved into place, " + std::to_string(r.removed) + (r.removed == 1 ? " temporary" : " temporaries") +
               " removed.\n";
    if (r.removed > 0)
        return "Removed " + files(r.removed) + " left by an interrupted run on the map set '" + base +
               "'; it is as it was before that run.\n";
    return {};
}
