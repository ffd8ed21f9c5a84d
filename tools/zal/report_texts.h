// The English texts the three reports share: a finding's message on one
// line, and what is said of inputs that could not be checked.
#pragma once

#include <check_core.h>

#include <string>
#include <string_view>

namespace zal {

inline constexpr std::string_view no_pages_text = "no page declared";

// The core's message, control bytes escaped (see one_line).
std::string finding_text(const pagelint::Finding &finding);

// "cannot open: No such file or directory", "cannot read: …", "is a folder".
std::string failure_text(const pagelint::ReadFailure &failure);

// Why the run stopped.
std::string fatal_text(pagelint::Fatal kind);

}  // namespace zal
