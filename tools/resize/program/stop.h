// The failures of resize, as the tool has always reported them: a message
// on standard output and status 1, or the engine's panic; those that the
// tool did not report before go to standard error.
#pragma once

#include <resize/resize_error.h>

#include <duvazav.h>

#include <string>

namespace resize {

[[noreturn]] void stop(const char *format, ...) DUVAZAV_PRINTF(1, 2);
[[noreturn]] void stop_on_error(const char *format, ...) DUVAZAV_PRINTF(1, 2);

// A failure of the core; new_base is the new map's base name, once asked
// for, which the lump lookup's panic and the incomplete switch name.
[[noreturn]] void stop(const ResizeError &error, const std::string &new_base = {});

}  // namespace resize
