// The SARIF 2.1.0 report of `zal check` (--format=sarif): one log with one
// run on standard output, for code-scanning services. Rules come from the
// rule set, each finding is a result at its line and character columns,
// written as it comes, and inputs that could not be checked are
// notifications of the invocation, which then did not succeed; its exit code
// is the run's.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <string>

#include "json_stream.h"
#include "report.h"

namespace zal {

class SarifReport final : public Report {
public:
    // Relative paths are taken from base (the working folder, absolute,
    // with a closing '/').
    SarifReport(std::FILE *out, const pagelint::RuleSet &rules, std::string_view base);

    void begin_file(std::string_view file) override;
    bool wants_lines() const override { return true; }
    void lines(const ScriptLines &lines) override { lines_ = &lines; }
    void unreadable(const pagelint::ReadFailure &failure) override;
    void unmatched(std::string_view reason) override;
    void no_pages() override {}
    void finding(const pagelint::Finding &finding) override;
    void end_file(const pagelint::FileTotals &) override {}
    void fatal(pagelint::Fatal kind) override;
    void exit_status(int status) override { exit_status_ = status; }
    void finish() override;

private:
    nlohmann::ordered_json location(std::int64_t line, pagelint::ByteRange columns) const;
    nlohmann::ordered_json region(std::int64_t line, pagelint::ByteRange columns) const;
    void notify(const std::string &text);

    std::FILE *out_;
    std::array<int, pagelint::rule_count> rule_index_{};
    nlohmann::ordered_json artifact_;  // the current file's artifactLocation
    const ScriptLines *lines_ = nullptr;
    StreamedArray results_;
    nlohmann::ordered_json notifications_ = nlohmann::ordered_json::array();
    int exit_status_ = 0;
};

}  // namespace zal
