// Storing a check's events and playing them back.
#include "recording_sink.h"

namespace zal {

void RecordingSink::begin_file(std::string_view file) {
    file_ = file;
    events_.emplace_back(Begin{file_});
}

void RecordingSink::unreadable(const pagelint::ReadFailure &failure) { events_.emplace_back(Unreadable{failure}); }

void RecordingSink::no_pages() { events_.emplace_back(NoPages{}); }

void RecordingSink::finding(const pagelint::Finding &finding) {
    Found found{finding};
    found.finding.file = {};  // points at the recording's name on replay
    events_.emplace_back(std::move(found));
}

void RecordingSink::end_file(const pagelint::FileTotals &totals) { events_.emplace_back(End{totals}); }

void RecordingSink::fatal(pagelint::Fatal kind) { events_.emplace_back(Fatal{kind}); }

void RecordingSink::unmatched(std::string_view reason) { events_.emplace_back(Unmatched{std::string(reason)}); }

void RecordingSink::keep_lines(std::string_view text) {
    std::vector<std::int64_t> numbers;
    for (const Event &event : events_) {
        if (const auto *found = std::get_if<Found>(&event)) {
            const pagelint::Finding &finding = found->finding;
            numbers.push_back(finding.line);
            for (const pagelint::Related &place : finding.related) numbers.push_back(place.line);
            for (const pagelint::Fix &fix : finding.fixes) numbers.push_back(fix.line);
        }
    }
    lines_ = ScriptLines(text, std::move(numbers));
}

RecordingSink::Tally RecordingSink::replay(Report &report) {
    Tally tally;
    const ScriptLines &lines = lines_;
    std::string_view file;
    for (Event &event : events_) {
        if (const auto *begin = std::get_if<Begin>(&event)) {
            file = begin->file;
            report.begin_file(file);
            report.lines(lines);
        } else if (const auto *unreadable = std::get_if<Unreadable>(&event)) {
            tally.unusable = true;
            report.unreadable(unreadable->failure);
        } else if (std::holds_alternative<NoPages>(event)) {
            report.no_pages();
        } else if (auto *found = std::get_if<Found>(&event)) {
            found->finding.file = file;
            if (found->finding.severity == pagelint::Severity::error) ++tally.errors;
            report.finding(found->finding);
        } else if (const auto *end = std::get_if<End>(&event)) {
            report.end_file(end->totals);
        } else if (const auto *fatal = std::get_if<Fatal>(&event)) {
            tally.unusable = tally.fatal = true;
            report.fatal(fatal->kind);
        } else if (const auto *unmatched = std::get_if<Unmatched>(&event)) {
            tally.unusable = true;
            report.unmatched(unmatched->reason);
        }
    }
    return tally;
}

}  // namespace zal
