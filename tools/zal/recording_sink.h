// The events of checking one input, stored as values so that a worker thread
// can check while the main thread renders, and replayed later into a report.
#pragma once

#include <check_core.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "report.h"

namespace zal {

// A file whose check fails part of the way (it changed while it was read,
// say) keeps no findings: they are of no whole state of the file, and the
// reports show the file as not checked.
class RecordingSink final : public pagelint::CheckSink {
public:
    void begin_file(std::string_view file) override;
    void unreadable(const pagelint::ReadFailure &failure) override;
    void no_pages() override;
    void finding(const pagelint::Finding &finding) override;
    void end_file(const pagelint::FileTotals &totals) override;
    void fatal(pagelint::Fatal kind) override;
    void unmatched(std::string_view reason);

    // Copies the lines of text the findings so far point at, for the
    // reports that count columns in characters.
    void keep_lines(std::string_view text);
    // The same for the script a regular file holds from offset start, read
    // again in blocks so that it is never held whole.
    void keep_lines(int fd, std::uint64_t start);

    // What the replayed events add up to.
    struct Tally {
        std::int64_t errors = 0;  // findings of severity error
        bool unusable = false;    // unreadable, unmatched or fatal
        bool fatal = false;
    };

    // Plays the events into report in the order they came; the file name
    // findings carry is the recording's own.
    Tally replay(Report &report);

private:
    struct Begin {
        std::string file;
    };
    struct Unreadable {
        pagelint::ReadFailure failure;
    };
    struct NoPages {};
    struct Found {
        pagelint::Finding finding;
    };
    struct End {
        pagelint::FileTotals totals;
    };
    struct Fatal {
        pagelint::Fatal kind;
    };
    struct Unmatched {
        std::string reason;
    };
    using Event = std::variant<Begin, Unreadable, NoPages, Found, End, Fatal, Unmatched>;

    // The line numbers the findings point at.
    std::vector<std::int64_t> wanted_lines() const;
    // Drops the findings and totals of the file under way.
    void drop_findings();

    std::vector<Event> events_;
    std::string file_;  // the name of the last begin_file, which findings point at
    ScriptLines lines_;
};

}  // namespace zal
