// The resizer's own failures: a message on standard output and status 1.
#pragma once

#include <duvazav.h>

[[noreturn]] void stop(const char *format, ...) DUVAZAV_PRINTF(1, 2);
