// The resizer's own failures: a message on standard output and status 1.
#include "stop.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace resize {

void stop(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::exit(1);
}

void stop_on_error(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::exit(1);
}

}  // namespace resize
