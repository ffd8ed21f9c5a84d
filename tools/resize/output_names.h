// Where the outputs of a run go: the file a name leads to, the temporary
// names its content waits under, the journal of a map set's switch, and the
// folder syncs that make a folder's new entries last (duvazav_files.h).
#pragma once

#include <duvazav_files.h>

#include <string>
#include <string_view>

namespace resize {

// A name that is a link is written through to the file it leads to, also
// one that does not exist yet (which opening the name for writing creates).
std::string output_target(const std::string &name);

using duvazav::folder_of;

// Temporaries of a target are ".resize-<16 hex digits of its name>-XXXXXX" in
// its folder, so that a recovery finds those of one map set and no others.
std::string temporary_pattern(const std::string &target);
bool is_temporary_of(const std::string &file_name, const std::string &target);
// A temporary of any target.
bool is_temporary_name(std::string_view file_name);

// The record of a map set's intended moves, beside its files.
std::string journal_name(const std::string &base);

using duvazav::sync_folder;

}  // namespace resize
