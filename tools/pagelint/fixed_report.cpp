// The fixed texts; each message is assembled whole and written at once.
// Columns, severities and the warnings' rules have no place in them.
#include "fixed_report.h"

#include <cstdint>
#include <cstdio>

namespace pagelint {

namespace {

void append_part(std::string &message, std::string_view text) { message += text; }
void append_part(std::string &message, std::int64_t number) { message += std::to_string(number); }

template <class... Parts> void say(const Parts &...parts) {
    std::string message;
    (append_part(message, parts), ...);
    std::fwrite(message.data(), 1, message.size(), stdout);
}

std::string_view page_of(const Finding &finding) {
    return finding.page ? std::string_view(*finding.page) : std::string_view("<unknown>");
}

}  // namespace

void FixedReport::begin_file(std::string_view file) {
    file_ = file;
    say("Checking ", file, "\n");
}

// A directory and an input that fails to read are as good as not opened.
void FixedReport::unreadable(const ReadFailure &) { say("Cannot open file ", file_, "\n"); }

void FixedReport::no_pages() { say("No pages defined!\n"); }

void FixedReport::finding(const Finding &finding) {
    switch (finding.rule) {
        case Rule::page_unclosed: say("No ending quote in page declaration at line ", finding.line, "\n"); break;
        case Rule::page_no_links: say("Page '", page_of(finding), "' has no links at line ", finding.line, "\n"); break;
        case Rule::link_unclosed:
            say("No ending quote in link at line ", finding.line, " in page '", page_of(finding), "'\n");
            break;
        case Rule::link_unknown:
            say("Page '", finding.target.value_or(""), "' not found in link at line ", finding.line, " in page '",
                page_of(finding), "'\n");
            break;
        default: break;
    }
}

void FixedReport::end_file(const FileTotals &totals) {
    if (totals.errors != 0)
        say(totals.errors, " errors found\n");
    else
        say("No errors\n");
}

void FixedReport::fatal(Fatal kind) {
    std::fputs(kind == Fatal::page_index_full ? "Could not allocate page index, quitting\n"
                                              : "Out of memory, quitting\n",
               stdout);
}

}  // namespace pagelint
