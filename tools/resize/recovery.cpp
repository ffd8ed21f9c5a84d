// Finishing a journal's moves onto the files it was written for, and
// clearing a map set's temporaries.
#include <resize/recovery.h>

#include "file_identity.h"
#include "journal.h"
#include "output_names.h"

#include <resize/names.h>

#include "map_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

namespace resize {

namespace {

namespace fs = std::filesystem;

// An open file, closed with its owner.
struct Descriptor {
    // Negative when open failed; the destructor then has nothing to close.
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

// A failure with its errno: `what` follows the file's name in zal's words,
// `sentence_what` names it in resize's.
RecoveryFailure because(const std::string &file, const std::string &what, const std::string &sentence_what, int error) {
    return {file, what + ": " + std::strerror(error), sentence_what + ": " + std::strerror(error)};
}

// Of a file named first in resize's sentence.
RecoveryFailure named(const std::string &file, const std::string &what, const std::string &sentence_what) {
    return {file, what, "'" + file + "' " + sentence_what};
}

// The journal's bytes, at most one more than a journal may hold; nothing
// when there is no journal. A journal that is not a regular file is never
// read (a FIFO would wait for a writer) and never removed.
std::optional<std::vector<std::byte>> journal_bytes(PendingJournal &p) {
    // O_NONBLOCK lets the open of a FIFO return at once, and O_NOFOLLOW makes a link fail with
    // ELOOP, which is refused below with the other kinds that aren't regular files.
    const Descriptor file{open(p.name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW)};
    struct stat st;
    if (file.fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
    if (file.fd < 0 && errno != ELOOP) {
        p.refused = because(p.name, "cannot open it", "cannot open '" + p.name + "'", errno);
        // An empty vector with p.refused set, not nullopt: nullopt means that no journal exists,
        // and recover_map_set would then go on to remove the temporaries.
        return std::vector<std::byte>{};
    }
    // Of the failed opens only ELOOP gets this far. The order of the tests matters, as st is
    // filled only once fstat has succeeded.
    if (file.fd < 0 || fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string what = "not a regular file; remove it once the map set is checked";
        p.refused = named(p.name, what, "is " + what);
        return std::vector<std::byte>{};
    }
    // The extra byte keeps a file that is too long from looking like one of exactly the greatest
    // length.
    std::vector<std::byte> bytes(max_journal_bytes + 1);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        // The bytes read so far are still returned, but pending_journal looks at p.refused before
        // it parses them.
        if (n < 0) p.refused = because(p.name, "cannot read it", "cannot read '" + p.name + "'", errno);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

std::string cannot_look(const std::string &name, int error) {
    return "'" + name + "' cannot be looked at: " + std::strerror(error);
}

// Why the move of one file can't be finished; nothing when its target is
// that run's new file with no temporary left (moved), or the file the run
// replaced with the new one still under the temporary's name (to move).
std::optional<std::string> difference(const FileState &target, const FileState &temp, const std::string &target_name,
                                      const std::string &temp_name, const JournalMove &m) {
    // A state that couldn't be read proves nothing about the file, so both are reported before any
    // comparison.
    if (target.kind == FileState::unknown) return cannot_look(target_name, target.error);
    if (temp.kind == FileState::unknown) return cannot_look(temp_name, temp.error);
    if (temp.kind == FileState::other) return "its new file '" + temp_name + "' is not a regular file";
    // A rename takes the temporary's name away, so a finished move must have left none; if both
    // are there, something else has happened since.
    if (target.is_regular(m.written)) {
        if (temp.kind == FileState::missing) return std::nullopt;
        return "already that run's new file, yet '" + temp_name + "' is there too";
    }
    // Without m.replaced there was no file before that run, so here "old" means that the target is
    // still missing.
    const bool old = m.replaced ? target.exists() && target.identity == *m.replaced : !target.exists();
    if (old) {
        if (temp.is_regular(m.written)) return std::nullopt;
        if (temp.kind == FileState::missing)
            return "the old file, but that run's new one, '" + temp_name + "', is gone";
        return "the old file, but '" + temp_name + "' is not the file that run wrote (" +
               how_it_differs(temp.identity, m.written) + ")";
    }
    // From here on the move is refused in any case; the tests only choose the wording that says
    // most about what is there now.
    if (!target.exists()) return "missing";
    if (target.kind == FileState::other) return "not a regular file";
    // Device and inode alone are compared, which is looser than the whole identity: this tells a
    // file changed in place from a different file under the same name.
    const auto same_file = [&](const FileIdentity &id) {
        return target.identity.device == id.device && target.identity.inode == id.inode;
    };
    if (same_file(m.written)) return "that run's new file, " + how_it_differs(target.identity, m.written);
    if (m.replaced && same_file(*m.replaced)) return "the old file, " + how_it_differs(target.identity, *m.replaced);
    return m.replaced ? "another file than the old one and that run's new one"
                      : "a file that was not there before that run";
}

std::string files(size_t n) { return std::to_string(n) + (n == 1 ? " file" : " files"); }

std::string discard_hint(const std::string &base) {
    return "'zal recover --discard " + base +
           "' removes the journal and the set's temporaries and leaves the files as they are";
}

std::string difference_lines(const std::vector<std::string> &differences) {
    std::string lines;
    for (const std::string &d : differences) lines += "  " + d + "\n";
    return lines;
}

// The set's first failed check as `zal map info` makes them: its file, and
// the check with its detail; none when it passes them all.
struct FailedCheck {
    std::string file, what;
};

std::optional<FailedCheck> failed_check(const std::string &base) {
    const zal::mapset::MapReport report = zal::mapset::inspect_map(base + map_extensions[0], false);
    for (const zal::mapset::Check &c : report.checks)
        if (!c.passed) return FailedCheck{c.file, c.name + (c.detail.empty() ? "" : ", " + c.detail)};
    return std::nullopt;
}

void remove_temporaries(const std::string &of, Recovery &r) {
    std::error_code ec;
    // With the error code given, a folder that can't be opened yields an empty iteration instead
    // of an exception.
    for (const fs::directory_entry &entry : fs::directory_iterator(folder_of(of), ec)) {
        const std::string name = entry.path().filename().string();
        // remove gives true only when it deleted something, so r.removed counts files that are
        // really gone.
        if (is_temporary_of(name, of) && fs::remove(entry.path(), ec)) ++r.removed;
    }
}

void remove_all_temporaries(const std::string &base, Recovery &r) {
    remove_temporaries(journal_name(base), r);
    // Temporaries lie beside the file that a link leads to, and their names carry that file's
    // hash, so the link is followed first.
    for (const char *extension : map_extensions) remove_temporaries(output_target(base + extension), r);
}

}  // namespace

// Only reads and judges, changing nothing on disk, so pending_text can foretell what
// recover_map_set would do. Callers must test refused first and differences next: moves may be
// partly filled in either case, and is complete only when both are empty.
std::optional<PendingJournal> pending_journal(const std::string &base) {
    PendingJournal p;
    p.name = journal_name(base);
    const auto bytes = journal_bytes(p);
    if (!bytes) return std::nullopt;
    if (p.refused) return p;
    const auto refuse = [&](const std::string &what, const std::string &sentence_what) {
        p.refused = named(p.name, what + "; " + discard_hint(base), sentence_what + "; " + discard_hint(base));
        return p;
    };
    const auto moves = read_journal(*bytes);
    if (!moves) {
        const std::string what = "not a journal of this version of resize";
        return refuse(what, "is " + what);
    }
    // A set, so that a folder holding several of the files is synced only once.
    std::set<std::string> folders;
    for (const JournalMove &move : *moves) {
        const std::string target = output_target(base + map_extensions[move.file]);
        // Each move must name a temporary of its own file's target.
        if (!is_temporary_of(move.temporary, target)) {
            const std::string what = "names a file that is not a temporary of '" + target + "'";
            return refuse(what, what);
        }
        const std::string temp = (fs::path(folder_of(target)) / move.temporary).string();
        // Added before the move is judged, so the folder of a move already made is synced as well;
        // the interrupted run may not have got that far.
        folders.insert(folder_of(target));
        const FileState now = file_state(target), waiting = file_state(temp);
        // No difference and no waiting temporary means the move is already made and needs no
        // entry. If a run stopped after two of four renames, moves ends up with the other two.
        if (const auto d = difference(now, waiting, target, move.temporary, move))
            p.differences.push_back(target + ": " + *d);
        else if (waiting.exists())
            p.moves.emplace_back(temp, target);
    }
    p.folders.assign(folders.begin(), folders.end());
    return p;
}

std::string pending_text(const std::string &base, const PendingJournal &p) {
    // The lead ends in "would", and each return below completes that sentence.
    const std::string lead =
        "The journal '" + p.name + "' of an interrupted resize is pending: 'zal recover " + base + "' would ";
    if (p.refused) return lead + "refuse it, as " + p.refused->sentence + ".\n";
    if (!p.differences.empty())
        return lead + "change nothing and fail, as these files are not as that run left them:\n" +
               difference_lines(p.differences) + discard_hint(base) + ".\n";
    return lead + "move " + files(p.moves.size()) + " into place, and the set would be wholly new.\n";
}

// Checks everything first, then renames, syncs the folders, removes the journal, checks the set
// and clears the temporaries. An early return leaves the later steps undone, so after a refusal or
// a difference the journal and temporaries are still there to look at.
Recovery recover_map_set(const std::string &base) {
    Recovery r;
    if (const auto p = pending_journal(base)) {
        if (p->refused) {
            r.failure = p->refused;
            return r;
        }
        // A single difference stops all the moves, since making only the others would mix files of
        // two map sets.
        if (!p->differences.empty()) {
            r.differences = p->differences;
            return r;
        }
        r.journal = true;
        for (const auto &[temp, target] : p->moves) {
            // After a failure here the journal stays. The next recovery finds the renames already
            // made as finished and goes on with the rest.
            if (std::rename(temp.c_str(), target.c_str()) != 0) {
                r.failure = because(target, "cannot move '" + temp + "' to it",
                                    "cannot move '" + temp + "' to '" + target + "'", errno);
                return r;
            }
            ++r.moved;
        }
        // The renames must be on disk before the journal goes; otherwise a crash could keep its
        // removal but lose a rename, leaving a mixed set with no record of it.
        for (const std::string &folder : p->folders) sync_folder(folder);
        if (unlink(p->name.c_str()) != 0) {
            r.failure = because(p->name, "cannot remove it", "cannot remove '" + p->name + "'", errno);
            return r;
        }
        // The moves were checked one by one; the set is checked whole.
        if (const auto failed = failed_check(base)) {
            const std::string check = "a check of 'zal map info " + base + "'";
            // The journal is gone by now, so this failure is reported once; a later recovery finds
            // no journal and only clears temporaries.
            r.failure = {failed->file, "fails " + check + " after the journal's moves: " + failed->what,
                         "after the moves it fails " + check + " (" + failed->file + ": " + failed->what + ")"};
            return r;
        }
    }
    // Reached when there was no journal or when its moves are finished; in neither case does a
    // pending move still need a temporary.
    remove_all_temporaries(base, r);
    return r;
}

// The journal goes before the temporaries. In the other order, a stop in between would leave a
// journal naming files that no longer exist.
Recovery discard_journal(const std::string &base) {
    Recovery r;
    const std::string journal = journal_name(base);
    const FileState state = file_state(journal);
    if (state.kind == FileState::unknown) {
        r.failure = because(journal, "cannot be looked at", "'" + journal + "' cannot be looked at", state.error);
        return r;
    }
    // A folder or another kind of file is not a journal to remove.
    if (state.kind == FileState::other) {
        const std::string what = "not a regular file; nothing was removed";
        r.failure = named(journal, what, "is " + what);
        return r;
    }
    // A missing journal is no failure: r.journal stays false and the temporaries are still
    // cleared.
    if (state.kind == FileState::regular) {
        if (unlink(journal.c_str()) != 0) {
            r.failure = because(journal, "cannot remove it", "cannot remove '" + journal + "'", errno);
            return r;
        }
        sync_folder(folder_of(journal));
        r.journal = true;
    }
    remove_all_temporaries(base, r);
    // The set is checked only when a journal was really discarded, and a failed check is noted in
    // unchecked rather than failure, as the discarding itself has worked.
    if (const auto failed = r.journal ? failed_check(base) : std::nullopt)
        r.unchecked = failed->file + ": " + failed->what;
    return r;
}

std::string recovery_line(const std::string &base, const Recovery &r) {
    const std::string cannot = "Cannot recover the map set '" + base + "': ";
    // Tested apart from failure because recover_map_set returns differences without setting a
    // failure.
    if (!r.differences.empty())
        return cannot + not_replayed(base).sentence + ":\n" + difference_lines(r.differences) + "Check the map set; " +
               discard_hint(base) + ".\n";
    if (r.failure) return cannot + r.failure->sentence + ".\n";
    // Must follow the failure test, as r.journal is already true when a rename fails. Two moves
    // and one leftover read "2 files moved into place, 1 temporary removed."
    if (r.journal)
        return "Finished the interrupted switch of the map set '" + base + "': " + files(static_cast<size_t>(r.moved)) +
               " moved into place, " + std::to_string(r.removed) + (r.removed == 1 ? " temporary" : " temporaries") +
               " removed.\n";
    if (r.removed > 0)
        return "Removed " + files(static_cast<size_t>(r.removed)) + " left by an interrupted run on the map set '" +
               base + "'; it is as it was before that run.\n";
    // Empty when there was nothing to recover, so a caller can print the result unconditionally.
    return {};
}

RecoveryFailure not_replayed(const std::string &base) {
    const std::string journal = journal_name(base);
    // The second text speaks of "the files above", so it suits a caller that has already listed
    // the differences; recovery_line uses the third and lists them after it.
    return {journal,
            "not replayed, as the files above are not as the run that left it left them; " + discard_hint(base),
            "its files are not as the run that left '" + journal + "' left them, so nothing was changed"};
}

std::string discard_line(const std::string &base, const Recovery &r) {
    std::string line = r.journal ? "Discarded the journal '" + journal_name(base) + "'" : "No journal to discard";
    return line + " and removed " + std::to_string(r.removed) + (r.removed == 1 ? " temporary" : " temporaries") +
           " of the map set '" + base + "'; its files are left as they are.\n";
}

}  // namespace resize
