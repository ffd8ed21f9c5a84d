// A report of `zal check`: a sink of the checker's events that also hears of
// inputs that gave nothing to open and of the end of the run, and may ask for
// the text of a finding's lines (to count its columns in characters).
#pragma once

#include <check_core.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zal {

// The lines of a script that its findings point at, copied out of its text
// so that the text itself need not outlive the check.
class ScriptLines {
public:
    ScriptLines() = default;
    // Keeps the lines of text numbered (from 1) in numbers.
    ScriptLines(std::string_view text, std::vector<std::int64_t> numbers);
    // Line `number` without its line end; empty past the last line or when
    // it was not kept.
    std::string_view line(std::int64_t number) const;

private:
    std::vector<std::int64_t> numbers_;  // ascending, no repeats
    std::vector<std::string> texts_;     // one for each of numbers_
};

// 1-based character columns [begin, end) of the bytes [begin, end) of line:
// each well-formed UTF-8 sequence counts as one character, and so does each
// byte that is not part of one (as utf8_lossy replaces it); bytes past the
// line (its line end) count one each.
struct CharColumns {
    std::int64_t begin = 1;
    std::int64_t end = 1;
};
CharColumns char_columns(std::string_view line, pagelint::ByteRange bytes);

class Report : public pagelint::CheckSink {
public:
    // In place of unreadable: the input named nothing to open (a folder
    // without a matching file, a pattern that matched nothing).
    virtual void unmatched(std::string_view reason) = 0;
    // Whether the report reads the lines of findings, which are then kept.
    virtual bool wants_lines() const { return false; }
    // Before the findings of a file: its lines, valid until its end_file.
    virtual void lines(const ScriptLines &) {}
    // Before finish: the status the run exits with, unless the report
    // itself cannot be written.
    virtual void exit_status(int) {}
    // After the last file, or after a fatal event that ended the run.
    virtual void finish() = 0;
};

}  // namespace zal
