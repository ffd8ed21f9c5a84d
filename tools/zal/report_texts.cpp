// Texts shared by the reports of zal check.
#include "report_texts.h"

#include <cstring>
#include <string>

#include "script_source.h"
#include "text_forms.h"

namespace zal {

// Words findings, read failures and fatal events for the reports, so that each reads the same
// wherever it is shown.
std::string finding_text(const pagelint::Finding &finding) { return one_line(pagelint::message_of(finding)); }

std::string failure_text(const pagelint::ReadFailure &failure) {
    using Kind = pagelint::ReadFailure::Kind;
    // The text of strerror is copied at once, as a later call may overwrite it.
    const std::string reason = failure.error != 0 ? std::strerror(failure.error) : "unknown failure";
    switch (failure.kind) {
        case Kind::cannot_open: return "cannot open: " + reason;
        case Kind::is_directory: return "is a folder";
        // Leaves the switch for the "cannot read" line below it, which adds the reason.
        case Kind::read_error: break;
        case Kind::changed: return "changed while it was checked";
        case Kind::too_large:
            // Shifting right by 30 turns bytes into whole GiB, rounded down.
            return "longer than " + std::to_string(stream_limit >> 30) + " GiB, the most a stream may hold";
    }
    return "cannot read: " + reason;
}

std::string fatal_text(pagelint::Fatal kind) {
    return kind == pagelint::Fatal::page_index_full ? "the page table cannot grow, checking stopped"
                                                    : "out of memory, checking stopped";
}

}  // namespace zal
