// The rule of a depfile, which build tools (Make, Ninja, CMake's custom
// commands) read to learn which files a step's outputs were made from.
#pragma once

#include <string>
#include <vector>

namespace zal {

// "TARGET...: PREREQUISITE...", one line in Make's syntax, each name with
// its spaces, '#' and '$' escaped as compilers write them.
std::string depfile_rule(const std::vector<std::string> &targets, const std::vector<std::string> &prerequisites);

}  // namespace zal
