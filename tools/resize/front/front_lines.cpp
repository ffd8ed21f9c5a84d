// The front ends' lines on the lock and the recovery.
#include "front_lines.h"

#include <resize/recovery.h>

#include <cstdio>

namespace resize {

void say_waiting(const std::string &folder) {
    std::fprintf(stderr, "Waiting for another run writing to the folder '%s'...\n", folder.c_str());
}

bool recover_and_say(const std::string &base) {
    const Recovery r = recover_map_set(base);
    std::fputs(recovery_line(base, r).c_str(), stderr);
    return !r.failed();
}

}  // namespace resize
