// The switch of a map set: the held outputs of a run take the place of the
// files of the new base name, all of them or, after a kill, none until a
// recovery finishes the moves.
#pragma once

#include <string>

namespace resize {

// Syncs each held output's data, writes and syncs the journal of the moves,
// defers interrupts, moves the outputs to their names, syncs their folders
// and removes the journal. A failure before the journal leaves every old
// file as it was; one after it leaves the journal for a recovery to finish.
void switch_map_set(const std::string &base);

}  // namespace resize
