// A whole map set written from the bytes of its four files, as a resize
// writes its new set: each file under a temporary name, then the switch with
// its journal, so that the set's files are all new or all as they were.
#pragma once

#include <resize/resize_error.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace resize {

// The files' bytes in the order of map_extensions (.map, .mz1, .mz2, .mz3);
// the caller holds the set's lock (set_lock.h). Nothing is left of the new
// files when it fails.
std::optional<ResizeError> write_map_set(const std::string &base, const std::array<std::string_view, 4> &files);

}  // namespace resize
