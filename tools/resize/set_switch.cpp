// The switch of a map set, made recoverable by its journal.
#include "set_switch.h"

#include "failed.h"
#include "interrupts.h"
#include "journal.h"
#include "names.h"
#include "output_names.h"
#include "safe_output.h"
#include "temporaries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace resize {

namespace {

int file_index(const std::string &base, const HeldOutput &output) {
    for (size_t i = 0; i < std::size(map_extensions); ++i)
        if (output.name == base + map_extensions[i]) return static_cast<int>(i);
    return -1;
}

// Written under a temporary name and moved, so that a journal is either
// whole or not there.
void write_journal(const std::string &name, const std::string &text) {
    std::string pattern = temporary_pattern(name);
    const int fd = mkstemp(pattern.data());
    if (fd < 0) unable_to_write(name, errno);
    register_temporary(pattern, fd);
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    const int error = errno;
    if (close(fd) != 0 || !written) unable_to_write(name, written ? errno : error);
    if (std::rename(pattern.c_str(), name.c_str()) != 0 || !sync_folder(folder_of(name))) unable_to_write(name, errno);
    temporaries::forget(pattern);
}

}  // namespace

void switch_map_set(const std::string &base) {
    // Held until the journal is written: a failure before it drops them.
    std::vector<HeldOutput> &held = SafeOutput::held_outputs();
    std::vector<JournalMove> moves;
    for (HeldOutput &o : held) {
        struct stat written;
        const bool synced = fsync(o.fd) == 0 && fstat(o.fd, &written) == 0;
        const int error = errno;
        if (close(std::exchange(o.fd, -1)) != 0 || !synced) unable_to_write(o.name, synced ? errno : error);
        // What a recovery must find under each name to finish the moves.
        const FileState replaced = file_state(o.target);
        if (replaced.kind == FileState::unknown) unable_to_write(o.name, replaced.error);
        moves.push_back({file_index(base, o), std::filesystem::path(o.temp).filename().string(), identity_of(written),
                         replaced.exists() ? std::optional(replaced.identity) : std::nullopt});
    }
    const std::string journal = journal_name(base);
    defer_interrupts();
    write_journal(journal, journal_text(moves));
    // From here on the temporaries belong to the journal.
    const std::vector<HeldOutput> outputs = std::exchange(held, {});
    for (const HeldOutput &o : outputs) temporaries::forget(o.temp);
    std::set<std::string> folders;
    for (const HeldOutput &o : outputs) {
        if (std::rename(o.temp.c_str(), o.target.c_str()) != 0) fail(set_incomplete(o.name, errno, base));
        folders.insert(folder_of(o.target));
    }
    for (const std::string &folder : folders)
        if (!sync_folder(folder)) unable_to_write(base + map_extensions[0], errno);
    // A journal that a power cut brings back finds nothing left to move.
    unlink(journal.c_str());
}

}  // namespace resize
