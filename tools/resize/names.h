// Base names of the old and the new map and the names of their four files.
#pragma once

#include <string>

namespace resize {

// The four files of a map set, in the order of their passes' names.
inline constexpr const char *map_extensions[] = {".map", ".mz1", ".mz2", ".mz3"};

// The name without a final ".map" in any letter case.
std::string without_map_extension(const std::string &name);

// The argument without a final ".map" in any letter case; when the argument
// has a dot, says which base it stands for. Refuses an overlong base.
std::string input_base_name(const char *argument);

// Whether a base name can name a map set's files: not empty, and not a
// folder ("out/", ".", "..").
bool names_a_set(const std::string &base);

// Whether a base name leaves room for the extensions; check_base_length ends
// the run when it does not.
bool base_length_fits(const std::string &base);
void check_base_length(const std::string &base);

}  // namespace resize
