// The line that both front ends of the resizer (resize, zal) print on
// standard error when a run waits for another run's lock.
#pragma once

#include <string>

namespace resize {

void say_waiting(const std::string &folder);

}  // namespace resize
