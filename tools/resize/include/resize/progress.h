// The progress lines of the passes ("Processing Map", "Saving...", ...):
// resize prints them on standard output, zal resize on standard error when
// it is a terminal; other callers (the fuzz targets) show none.
#pragma once

#include <functional>

namespace resize {

using Progress = std::function<void(const char *line)>;

inline void no_progress(const char *) {}

}  // namespace resize
