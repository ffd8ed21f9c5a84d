// zal's lines of a failed recovery.
#include "recovery_errors.h"

#include <cstdio>

namespace zal {

namespace {

// Turns the outcome of a recovery into lines that each end in a newline, so they can be joined,
// and tells a run whether it may go on.
std::string error_line(const std::string &file, const std::string &detail) {
    return "zal: error: " + file + ": " + detail + "\n";
}

}  // namespace

std::string recovery_errors(const std::string &base, const resize::Recovery &r) {
    // A failure gives its own line and no differences; two differences without a failure give
    // three lines, the last for the journal.
    if (r.failure) return error_line(r.failure->file, r.failure->detail);
    if (r.differences.empty()) return {};
    // Each difference is "FILE: what differs" already.
    std::string lines;
    for (const std::string &d : r.differences) lines += "zal: error: " + d + "\n";
    const resize::RecoveryFailure journal = resize::not_replayed(base);
    return lines + error_line(journal.file, journal.detail);
}

bool recover_before_run(const std::string &base) {
    const resize::Recovery r = resize::recover_map_set(base);
    const std::string lines = r.failed() ? recovery_errors(base, r) : resize::recovery_line(base, r);
    std::fputs(lines.c_str(), stderr);
    return !r.failed();
}

}  // namespace zal
