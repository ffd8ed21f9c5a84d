// The resizer's own failures: a message on standard output and status 1;
// those that the tool did not report before go to standard error.
#pragma once

#include <duvazav.h>

namespace resize {

[[noreturn]] void stop(const char *format, ...) DUVAZAV_PRINTF(1, 2);
[[noreturn]] void stop_on_error(const char *format, ...) DUVAZAV_PRINTF(1, 2);

}  // namespace resize
