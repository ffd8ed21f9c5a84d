// The text report of `zal check` (--format=text): one finding a line in the
// GNU form `FILE:LINE:COLUMN: error: MESSAGE [rule]` (the column in
// characters from 1, as the SARIF log counts it), its notes on lines of their
// own, and a one-line summary, all on standard error as compilers write them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "report.h"

namespace zal {

class GnuReport final : public Report {
public:
    // Writes to out, with terminal colours when colour is set.
    GnuReport(std::FILE *out, bool colour) : out_(out), colour_(colour) {}

    void begin_file(std::string_view file) override;
    bool wants_lines() const override { return true; }
    void lines(const ScriptLines &lines) override { lines_ = &lines; }
    void unreadable(const pagelint::ReadFailure &failure) override;
    void unmatched(std::string_view reason) override;
    void no_pages() override;
    void finding(const pagelint::Finding &finding) override;
    void end_file(const pagelint::FileTotals &totals) override;
    void fatal(pagelint::Fatal kind) override;
    void finish() override;

private:
    // `WHERE: KIND: TEXT`, WHERE being the file or a place in it.
    void say(std::string_view where, std::string_view kind, std::string_view text, std::string_view rule = {});
    // `FILE:LINE:COLUMN` of the bytes at, line and column from 1.
    std::string place(std::int64_t line, pagelint::ByteRange at) const;
    void flush();

    std::FILE *out_;
    bool colour_;
    std::string file_;
    const ScriptLines *lines_ = nullptr;
    std::string pending_;  // the current file's lines, written at its end
    std::int64_t files_ = 0;
    std::int64_t errors_ = 0;
    std::int64_t warnings_ = 0;
    std::int64_t unusable_ = 0;
};

// Whether a report on stream should be coloured under --color=when ("auto":
// when it is a terminal, TERM is set and not "dumb", and NO_COLOR is unset
// or empty; "always"; "never").
bool use_colour(std::string_view when, std::FILE *stream);

}  // namespace zal
