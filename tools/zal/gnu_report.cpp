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
constexpr std::string_view plain = "\033[0m";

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
    if (when == "always") return true;
    if (when == "never") return false;
    const char *no_colour = std::getenv("NO_COLOR");
    return isatty(fileno(stream)) && (no_colour == nullptr || *no_colour == '\0');
}

void GnuReport::say(std::int64_t line, std::string_view kind, std::string_view text, std::string_view rule) {
    if (colour_) pending_ += bold;
    pending_ += file_;
    if (line > 0) pending_ += ":" + std::to_string(line);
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

void GnuReport::flush() {
    std::fwrite(pending_.data(), 1, pending_.size(), out_);
    pending_.clear();
}

void GnuReport::begin_file(std::string_view file) {
    file_ = one_line(file);
    ++files_;
}

void GnuReport::unreadable(const pagelint::ReadFailure &failure) {
    ++unusable_;
    say(0, "error", failure_text(failure));
    flush();
}

void GnuReport::unmatched(std::string_view reason) {
    ++unusable_;
    say(0, "error", reason);
    flush();
}

void GnuReport::no_pages() {
    say(0, "note", no_pages_text);
    flush();
}

void GnuReport::finding(const pagelint::Finding &finding) {
    const bool error = finding.severity == pagelint::Severity::error;
    ++(error ? errors_ : warnings_);
    say(finding.line, error ? "error" : "warning", finding_text(finding), pagelint::info(finding.rule).id);
    for (const pagelint::Related &related : finding.related) say(related.line, "note", one_line(related.message));
}

void GnuReport::end_file(const pagelint::FileTotals &) { flush(); }

void GnuReport::fatal(pagelint::Fatal kind) {
    ++unusable_;
    say(0, "error", fatal_text(kind));
    flush();
}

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
