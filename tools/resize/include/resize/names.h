// Base names of the old and the new map and the names of their four files.
#pragma once

#include <cstddef>
#include <string>

namespace resize {

// The four files of a map set, in the order of their passes' names.
inline constexpr const char *map_extensions[] = {".map", ".mz1", ".mz2", ".mz3"};

// A file name holds 255 characters, and the extensions take four.
inline constexpr size_t max_base_length = 251;

// The name without a final ".map" in any letter case.
std::string without_map_extension(const std::string &name);

// Whether a base name can name a map set's files: not empty, and not a
// folder ("out/", ".", "..").
bool names_a_set(const std::string &base);

// Whether a base name leaves room for the extensions.
bool base_length_fits(const std::string &base);

}  // namespace resize
