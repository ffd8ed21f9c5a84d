// The recovery of a map set as zal reports it: what it did in resize's
// words, and a failure as zal's other failures, one line for each file.
#pragma once

#include <resize/recovery.h>

#include <string>

namespace zal {

// "zal: error: FILE: what went wrong" for each file that differs from what
// the journal recorded, then one for the journal; or one for what stopped
// the recovery or the discard. Empty when it did not fail.
std::string recovery_errors(const std::string &base, const resize::Recovery &r);

// The recovery a run makes before it works on a set, whose lock the caller
// holds: what it did, or its failure, on standard error; false when it
// failed.
bool recover_before_run(const std::string &base);

}  // namespace zal
