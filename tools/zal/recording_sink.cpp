// Storing a check's events and playing them back.
#include "recording_sink.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include <unistd.h>

namespace zal {

// Records a check's events in the order they arrive and plays them back into a Report. The
// callbacks append to events_; keep_lines belongs after the findings, since it keeps just the
// script lines they point at; replay then hands everything on and returns a tally. Findings are
// stored without their file name, which replay fills in from the latest Begin. An unreadable file
// or a fatal event first withdraws what was found in the current file.
void RecordingSink::begin_file(std::string_view file) {
    file_ = file;
    events_.emplace_back(Begin{file_});
}

void RecordingSink::unreadable(const pagelint::ReadFailure &failure) {
    drop_findings();
    events_.emplace_back(Unreadable{failure});
}

void RecordingSink::no_pages() { events_.emplace_back(NoPages{}); }

void RecordingSink::finding(const pagelint::Finding &finding) {
    Found found{finding};
    found.finding.file = {};  // points at the recording's name on replay
    events_.emplace_back(std::move(found));
}

void RecordingSink::end_file(const pagelint::FileTotals &totals) { events_.emplace_back(End{totals}); }

void RecordingSink::fatal(pagelint::Fatal kind) {
    drop_findings();
    events_.emplace_back(Fatal{kind});
}

void RecordingSink::unmatched(std::string_view reason) { events_.emplace_back(Unmatched{std::string(reason)}); }

// Goes back to the latest Begin, or to the start when there is none, and erases the Found and End
// events after it. The Begin, any NoPages or Unmatched, and the events of earlier files stay.
void RecordingSink::drop_findings() {
    auto begin = events_.end();
    while (begin != events_.begin() && !std::holds_alternative<Begin>(*std::prev(begin))) --begin;
    events_.erase(std::remove_if(begin, events_.end(),
                                 [](const Event &event) {
                                     return std::holds_alternative<Found>(event) || std::holds_alternative<End>(event);
                                 }),
                  events_.end());
}

std::vector<std::int64_t> RecordingSink::wanted_lines() const {
    std::vector<std::int64_t> numbers;
    for (const Event &event : events_) {
        if (const auto *found = std::get_if<Found>(&event)) {
            const pagelint::Finding &finding = found->finding;
            numbers.push_back(finding.line);
            for (const pagelint::Related &place : finding.related) numbers.push_back(place.line);
            for (const pagelint::Fix &fix : finding.fixes) numbers.push_back(fix.line);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void RecordingSink::keep_lines(std::string_view text) { lines_ = ScriptLines(text, wanted_lines()); }

void RecordingSink::keep_lines(int fd, std::uint64_t start) {
    std::vector<std::int64_t> numbers = wanted_lines();
    if (numbers.empty()) return;
    // The script with every line that no finding points at left empty.
    std::string kept;
    std::vector<char> block(std::size_t{128} << 10);
    std::int64_t number = 1;  // of the line the block goes on with
    auto next = numbers.begin();
    for (std::uint64_t offset = start; next != numbers.end();) {
        const ssize_t got = ::pread(fd, block.data(), block.size(), static_cast<off_t>(offset));
        // An interrupted read is tried again at the same offset; the end of the file or another
        // error ends the loop with what was kept so far.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        offset += static_cast<std::uint64_t>(got);
        for (std::string_view rest(block.data(), static_cast<std::size_t>(got)); !rest.empty();) {
            const std::size_t end = rest.find('\n');
            // A line may run across blocks. Without a newline the whole rest is appended, and
            // number and next stay as they are, so the following block adds to the same line.
            if (next != numbers.end() && *next == number) kept.append(rest.substr(0, end));
            if (end == std::string_view::npos) break;
            // Added for unwanted lines too, so that line numbers in the kept text match those of
            // the script.
            kept += '\n';
            rest.remove_prefix(end + 1);
            if (next != numbers.end() && *next == number) ++next;
            ++number;
        }
    }
    lines_ = ScriptLines(kept, std::move(numbers));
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
            // A view of the string inside the Begin event, valid because events_ neither grows nor
            // shrinks during the replay.
            found->finding.file = file;
            if (found->finding.severity == pagelint::Severity::error) ++tally.errors;
            report.finding(found->finding);
        } else if (const auto *end = std::get_if<End>(&event)) {
            report.end_file(end->totals);
        } else if (const auto *fatal = std::get_if<Fatal>(&event)) {
            // A fatal event sets both flags, while an unreadable or unmatched file sets unusable
            // alone.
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
