// Reading one input of `zal check` whole into memory: a file, a pipe, a FIFO
// or standard input, each read once to its end. The checker core reads a
// regular file again for each pass and keeps none of it; zal keeps the text,
// as the SARIF report counts columns in characters of the lines.
#pragma once

#include <check_core.h>

#include <string>
#include <variant>

#include "check_inputs.h"

namespace zal {

// The bytes of input, or why they cannot be had. Throws std::bad_alloc when
// they do not fit in memory.
std::variant<std::string, pagelint::ReadFailure> read_script(const CheckInput &input);

}  // namespace zal
