// Reading a script whole, once, from a path or an open descriptor: regular
// files, pipes, FIFOs and terminals alike, so that every pass sees the same
// bytes whatever the input can or cannot rewind.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "check_core.h"

namespace pagelint {

// The bytes, or why they could not be read. Throws std::bad_alloc when
// they do not fit in memory.
std::variant<std::string, ReadFailure> read_path(std::string_view path);
std::variant<std::string, ReadFailure> read_descriptor(int fd);

}  // namespace pagelint
