// The progress lines of the passes ("Processing Map", "Saving...", ...):
// resize prints them on standard output, zal resize on standard error when
// it is a terminal; other callers (the fuzz targets) leave the default.
#pragma once

#include <cstdio>
#include <functional>

namespace resize {

using Progress = std::function<void(const char *line)>;

inline void print_progress(const char *line) { std::fputs(line, stdout); }

}  // namespace resize
