// The resizer's own refusals (a wrong signature, version or size) inside the
// fuzz targets: the message as the tool prints it, then the same way out as
// a panic, so that only the call that refused ends.
#include "stop.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#ifdef DUVAZAV_FUZZ_RECOVERABLE
#include "fuzz_refusal.h"
#endif

namespace {

// The way out of a refused call.
[[noreturn]] void refuse() {
#ifdef DUVAZAV_FUZZ_RECOVERABLE
    throw duvazav::Refusal{};
#else
    std::exit(1);
#endif
}

}  // namespace

namespace resize {

void stop(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    refuse();
}

void stop_on_error(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    refuse();
}

}  // namespace resize
