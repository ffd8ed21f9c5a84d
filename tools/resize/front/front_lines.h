// Lines that both front ends of the resizer (resize, zal) print on standard
// error around a run: the wait for another run's lock and the recovery of a
// map set before the run works on it.
#pragma once

#include <string>

namespace resize {

void say_waiting(const std::string &folder);

// Recovers the set (the caller holds its lock) and prints the recovery's
// line, if any; false when the recovery failed.
bool recover_and_say(const std::string &base);

}  // namespace resize
