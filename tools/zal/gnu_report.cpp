// GNU-style lines for the text report.
#include "gnu_report.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "report_texts.h"
#include "text_forms.h"

namespace zal {

namespace {

// The colours compilers use: bold places, red errors, magenta warnings,
// cyan notes.
constexpr std::string_view bold = "\033[1m";
// Resets all attributes at once, so one sequence ends both the bold of the place and the colour of
// the kind.
constexpr std::string_view plain = "\033[0m";

// Any kind other than error and warning, such as a note, gets cyan.
std::string_view colour_of(std::string_view kind) {
    if (kind == "error") return "\033[1;31m";
    if (kind == "warning") return "\033[1;35m";
    return "\033[1;36m";
}

std::string counted(std::int64_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

bool use_colour(std::string_view when, std::FILE *stream) {
    // "always" wins before TERM, NO_COLOR and the terminal test are looked at, so a redirected
    // report is coloured too.
    if (when == "always") return true;
    if (when == "never") return false;
    // As compilers do: a terminal without a type, or a dumb one (Emacs's
    // compilation buffer), shows the escapes as text.
    const char *terminal = std::getenv("TERM");
    if (terminal == nullptr || *terminal == '\0' || std::strcmp(terminal, "dumb") == 0) return false;
    const char *no_colour = std::getenv("NO_COLOR");
    return isatty(fileno(stream)) && (no_colour == nullptr || *no_colour == '\0');
}

// The byte range is turned into character columns with the text of the line, which lines() must
// have supplied for this file; until then an empty line is measured.
std::string GnuReport::place(std::int64_t line, pagelint::ByteRange at) const {
    const CharColumns columns = char_columns(lines_ ? lines_->line(line) : std::string_view{}, at);
    return file_ + ":" + std::to_string(line) + ":" + std::to_string(columns.begin);
}

// Only appends to pending_; nothing is written before flush(). Bold starts at the place and lasts
// until the reset after the kind's colon, so the message itself is plain. An empty rule leaves out
// the brackets.
void GnuReport::say(std::string_view where, std::string_view kind, std::string_view text, std::string_view rule) {
    if (colour_) pending_ += bold;
    pending_ += where;
    pending_ += ": ";
    if (colour_) pending_ += colour_of(kind);
    pending_ += kind;
    pending_ += ':';
    if (colour_) pending_ += plain;
    pending_ += ' ';
    pending_ += text;
    if (!rule.empty()) {
        pending_ += " [";
        if (colour_) pending_ += colour_of(kind);
        pending_ += rule;
        if (colour_) pending_ += plain;
        pending_ += ']';
    }
    pending_ += '\n';
}

// The result of fwrite is not looked at here; run_check tests the stream's error flag once the
// report is finished.
void GnuReport::flush() {
    std::fwrite(pending_.data(), 1, pending_.size(), out_);
    pending_.clear();
}

// The old line table belongs to the previous file and must not be used to count this one's
// columns. Unusable inputs are counted in files_ too, and finish() takes them off again.
void GnuReport::begin_file(std::string_view file) {
    file_ = one_line(file);
    lines_ = nullptr;
    ++files_;
}

void GnuReport::unreadable(const pagelint::ReadFailure &failure) {
    ++unusable_;
    say(file_, "error", failure_text(failure));
    flush();
}

void GnuReport::unmatched(std::string_view reason) {
    ++unusable_;
    say(file_, "error", reason);
    flush();
}

// A note changes no count, so the file still counts as checked.
void GnuReport::no_pages() {
    say(file_, "note", no_pages_text);
    flush();
}

void GnuReport::finding(const pagelint::Finding &finding) {
    const bool error = finding.severity == pagelint::Severity::error;
    // The conditional yields the counter itself, so exactly one of the two goes up.
    ++(error ? errors_ : warnings_);
    say(place(finding.line, finding.columns), error ? "error" : "warning", finding_text(finding),
        pagelint::info(finding.rule).id);
    for (const pagelint::Related &related : finding.related)
        say(place(related.line, related.columns), "note", one_line(related.message));
}

void GnuReport::end_file(const pagelint::FileTotals &) { flush(); }

// Findings still pending for this file are written ahead of the fatal line, in the same flush.
void GnuReport::fatal(pagelint::Fatal kind) {
    ++unusable_;
    say(file_, "error", fatal_text(kind));
    flush();
}

// With three inputs begun, one of them unusable, two errors and one warning, this gives "zal
// check: 2 errors, 1 warning in 2 files; 1 input not checked". The subtraction holds as long as an
// input is counted unusable at most once.
void GnuReport::finish() {
    std::string summary = "zal check: " + counted(errors_, "error", "errors") + ", " +
                          counted(warnings_, "warning", "warnings") + " in " +
                          counted(files_ - unusable_, "file", "files");
    if (unusable_ != 0) summary += "; " + counted(unusable_, "input", "inputs") + " not checked";
    pending_ += summary + "\n";
    flush();
    std::fflush(out_);
}

}  // namespace zal
