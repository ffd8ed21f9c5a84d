// Recovery of a map set after a run that was killed or lost its power: the
// moves of a journal are finished, and temporaries left by a run that
// ended before its switch are removed, so that the set is wholly old or
// wholly new again.
#pragma once

#include <string>

struct Recovery {
    int moved = 0;      // temporaries of a journal moved to their names
    int removed = 0;    // temporaries removed
    bool journal = false;  // a journal was found and finished
    std::string failure;   // what stopped the recovery; nothing was changed after it
};

// For the map set of that base name; the caller holds its lock (set_lock.h).
// A journal that is not one of this tool's is left alone, and so is
// everything else.
Recovery recover_map_set(const std::string &base);

// The one line both front ends print when a recovery did something or
// failed; empty when there was nothing to recover.
std::string recovery_line(const std::string &base, const Recovery &r);
