// The front ends' line on the lock.
#include "front_lines.h"

#include <cstdio>

namespace resize {

void say_waiting(const std::string &folder) {
    std::fprintf(stderr, "Waiting for another run writing to the folder '%s'...\n", folder.c_str());
}

}  // namespace resize
