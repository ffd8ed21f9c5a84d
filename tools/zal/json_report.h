// The JSON report of `zal check` (--format=json): one document on standard
// output, with the files in input order, each with its findings and totals,
// and a summary. Findings are written as they come, so that a file of many
// needs no more memory than one; a file without findings is written when
// the next begins. Findings come only for a file whose check ends with
// end_file (the recordings of check_run.h drop the others'), so a file whose
// findings began is checked. Bytes from scripts and paths go as {"text": …}
// when they are UTF-8 and as {"bytes": base64} when not.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>

#include "json_stream.h"
#include "report.h"

namespace zal {

class JsonReport final : public Report {
public:
    explicit JsonReport(std::FILE *out);

    void begin_file(std::string_view file) override;
    void unreadable(const pagelint::ReadFailure &failure) override;
    void unmatched(std::string_view reason) override;
    void no_pages() override;
    void finding(const pagelint::Finding &finding) override;
    void end_file(const pagelint::FileTotals &totals) override;
    void fatal(pagelint::Fatal kind) override;
    void finish() override;

private:
    void not_checked(std::string_view status, const std::string &problem);
    void write_file();

    std::FILE *out_;
    StreamedArray files_;
    nlohmann::ordered_json file_;  // the current file, until the next begins or its findings are written
    StreamedArray findings_;       // of the current file, once it has one
    bool streaming_ = false;       // the current file is written up to its findings
    std::int64_t count_ = 0;
    std::int64_t errors_ = 0;
    std::int64_t warnings_ = 0;
    std::int64_t unusable_ = 0;
    bool stopped_ = false;
};

// {"text": bytes} when bytes are UTF-8, else {"bytes": base64 of them}.
nlohmann::ordered_json json_data(std::string_view bytes);

}  // namespace zal
