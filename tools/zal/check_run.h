// Checking the inputs of `zal check` on several threads and rendering the
// results in input order, exactly as one thread would.
#pragma once

#include <check_core.h>

#include <vector>

#include "check_inputs.h"
#include "report.h"

namespace zal {

// Checks every input with rules on `jobs` workers and plays each input's
// events into report in order, then finishes it; a fatal event stops the
// run after it. Returns the exit status: 2 when an input was unusable or
// the run stopped, else 1 when any finding is an error, else 0.
int check_all(const std::vector<CheckInput> &inputs, const pagelint::RuleSet &rules, unsigned jobs, Report &report);

// The exit status of a check: 2 when an input was unusable or the run
// stopped, else 1 when a finding is an error, else 0.
int check_status(bool unusable, bool errors);

}  // namespace zal
