// Building the JSON document of zal check and writing it at the end.
#include "json_report.h"

#include "report_texts.h"
#include "text_forms.h"
#include "zal_version.h"

namespace zal {

using json = nlohmann::ordered_json;

namespace {

json range_of(pagelint::ByteRange columns) { return {{"begin", columns.begin}, {"end", columns.end}}; }

json optional_data(const std::optional<std::string> &bytes) { return bytes ? json_data(*bytes) : json(nullptr); }

}  // namespace

json json_data(std::string_view bytes) {
    if (is_utf8(bytes)) return {{"text", bytes}};
    return {{"bytes", base64(bytes)}};
}

void JsonReport::begin_file(std::string_view file) {
    files_.push_back({{"file", json_data(file)}, {"status", "checked"}, {"findings", json::array()}});
}

void JsonReport::not_checked(std::string_view status, const std::string &problem) {
    ++unusable_;
    file()["status"] = status;
    file()["problem"] = problem;
    file().erase("findings");
}

void JsonReport::unreadable(const pagelint::ReadFailure &failure) { not_checked("unreadable", failure_text(failure)); }

void JsonReport::unmatched(std::string_view reason) { not_checked("unmatched", std::string(reason)); }

void JsonReport::no_pages() { file()["status"] = "no-pages"; }

void JsonReport::finding(const pagelint::Finding &finding) {
    const bool error = finding.severity == pagelint::Severity::error;
    ++(error ? errors_ : warnings_);
    json related = json::array();
    for (const pagelint::Related &place : finding.related)
        related.push_back(
            {{"line", place.line}, {"range", range_of(place.columns)}, {"message", json_data(one_line(place.message))}});
    json fixes = json::array();
    for (const pagelint::Fix &fix : finding.fixes)
        fixes.push_back(
            {{"line", fix.line}, {"range", range_of(fix.columns)}, {"replacement", json_data(fix.replacement)}});
    file()["findings"].push_back({{"rule", pagelint::info(finding.rule).id},
                                  {"severity", error ? "error" : "warning"},
                                  {"line", finding.line},
                                  {"range", range_of(finding.columns)},
                                  {"message", json_data(finding_text(finding))},
                                  {"page", optional_data(finding.page)},
                                  {"target", optional_data(finding.target)},
                                  {"related", std::move(related)},
                                  {"fixes", std::move(fixes)}});
}

void JsonReport::end_file(const pagelint::FileTotals &totals) {
    file()["errors"] = totals.errors;
    file()["warnings"] = totals.warnings;
    file()["lines"] = totals.lines;
    file()["pages"] = totals.pages;
}

void JsonReport::fatal(pagelint::Fatal kind) {
    stopped_ = true;
    not_checked("stopped", fatal_text(kind));
}

void JsonReport::finish() {
    const std::size_t files = files_.size();
    const json document = {
        {"tool", {{"name", "zal"}, {"version", ZAL_VERSION}}},
        {"files", std::move(files_)},
        {"summary",
         {{"files", files}, {"errors", errors_}, {"warnings", warnings_}, {"not_checked", unusable_}, {"stopped", stopped_}}},
    };
    const std::string text = document.dump(2) + "\n";
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fflush(out_);
}

}  // namespace zal
