// Recovery of a map set after a run that was killed or lost its power: the
// moves of a journal are finished, but only onto the files it was written
// for, and temporaries left by a run that ended before its switch are
// removed, so that the set is wholly old or wholly new again.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace resize {

// What stops a recovery or a discard, or refuses a journal: the file it
// concerns, what is wrong in words that follow the file's name, and the
// same as the sentence that resize has always given.
struct RecoveryFailure {
    std::string file;
    std::string detail;
    std::string sentence;
};

// A journal found beside a map set and what a recovery would make of it;
// finding it changes nothing.
struct PendingJournal {
    std::string name;
    std::optional<RecoveryFailure> refused;  // why it is not a journal of this tool that can be read
    // One line per file that is neither as the journal's run found it nor as
    // it left it: "FILE: what differs".
    std::vector<std::string> differences;
    std::vector<std::pair<std::string, std::string>> moves;  // temporary, name: moves still to make
    std::vector<std::string> folders;                        // of the set's files

    bool replayable() const { return !refused && differences.empty(); }
};

// Nothing when the map set of that base name has no journal.
std::optional<PendingJournal> pending_journal(const std::string &base);

// What `zal recover BASE` would do with that journal, in lines.
std::string pending_text(const std::string &base, const PendingJournal &p);

struct Recovery {
    int moved = 0;                           // temporaries of a journal moved to their names
    int removed = 0;                         // temporaries removed
    bool journal = false;                    // a journal was found and finished (or discarded)
    std::optional<RecoveryFailure> failure;  // what stopped the recovery; nothing was changed after it
    std::vector<std::string> differences;    // of a journal that was not replayed and is kept
    std::string unchecked;                   // after a discard: the set's first failed check, if any

    bool failed() const { return failure || !differences.empty(); }
};

// For the map set of that base name; the caller holds its lock (set_lock.h).
// A journal that is not one of this tool's, or that was written for other
// files than those there now, is left alone, and so is everything else.
// After a journal's moves the set must pass the checks of `zal map info`.
Recovery recover_map_set(const std::string &base);

// Removes the journal, whatever it holds, and every temporary of the set;
// leaves the files as they are. The caller holds the set's lock.
Recovery discard_journal(const std::string &base);

// The lines resize prints when a recovery did something or failed, which
// zal prints when one did something; empty when there was nothing to
// recover.
std::string recovery_line(const std::string &base, const Recovery &r);

// Why a journal that was found is not replayed, as zal says it after the
// files that differ: the journal, and the way to drop it.
RecoveryFailure not_replayed(const std::string &base);

// The line of a discard that did not fail.
std::string discard_line(const std::string &base, const Recovery &r);

}  // namespace resize
