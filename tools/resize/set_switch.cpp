// The switch of a map set, made recoverable by its journal.
#include "set_switch.h"

#include "failed.h"
#include "journal.h"
#include "output_names.h"
#include "safe_output.h"

#include <resize/interrupts.h>
#include <resize/names.h>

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
    duvazav::AtomicFile file(name, temporary_pattern(name), duvazav::new_file_mode());
    check_created(file, [&](int error) { return cannot_write(name, error); });
    const ssize_t n = write(file.fd(), text.data(), text.size());
    if (n != static_cast<ssize_t>(text.size())) unable_to_write(name, n < 0 ? errno : ENOSPC);
    if (const int error = file.commit()) unable_to_write(name, error);
}

}  // namespace

void switch_map_set(const std::string &base) {
    // Held until the journal is written: a failure before it drops them.
    std::vector<HeldOutput> &held = SafeOutput::held_outputs();
    std::vector<JournalMove> moves;
    for (HeldOutput &o : held) {
        struct stat written;
        if (fstat(o.file.fd(), &written) != 0) unable_to_write(o.name, errno);
        if (const int error = o.file.sync_and_close()) unable_to_write(o.name, error);
        // What a recovery must find under each name to finish the moves.
        const FileState replaced = file_state(o.file.target());
        if (replaced.kind == FileState::unknown) unable_to_write(o.name, replaced.error);
        moves.push_back({file_index(base, o), std::filesystem::path(o.file.temporary()).filename().string(),
                         identity_of(written), replaced.exists() ? std::optional(replaced.identity) : std::nullopt});
    }
    const std::string journal = journal_name(base);
    defer_interrupts();
    write_journal(journal, journal_text(moves));
    // From here on the temporaries belong to the journal.
    std::vector<HeldOutput> outputs = std::exchange(held, {});
    for (HeldOutput &o : outputs) o.file.keep();
    std::set<std::string> folders;
    for (const HeldOutput &o : outputs) {
        const std::string &target = o.file.target();
        if (std::rename(o.file.temporary().c_str(), target.c_str()) != 0) fail(set_incomplete(o.name, errno, base));
        folders.insert(folder_of(target));
    }
    for (const std::string &folder : folders)
        if (!sync_folder(folder)) unable_to_write(base + map_extensions[0], errno);
    // A journal that a power cut brings back finds nothing left to move.
    unlink(journal.c_str());
}

}  // namespace resize
