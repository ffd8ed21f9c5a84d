// Fuzz builds only (DUVAZAV_FUZZ_RECOVERABLE): what a panic throws to the
// fuzz target in place of ending the process.
#pragma once

namespace duvazav {

struct Refusal {};

}  // namespace duvazav
