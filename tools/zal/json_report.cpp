// The JSON document of zal check, written file by file.
#include "json_report.h"

#include "report_texts.h"
#include "text_forms.h"
#include "zal_version.h"

namespace zal {

using json = nlohmann::ordered_json;

namespace {

// Keeps a record of the current file in file_ until its outcome is known. A file without findings
// stays there: end_file or a failure completes the record, and the next begin_file or finish
// writes it. The first finding instead writes the record's head and sets streaming_, after which
// findings go straight out and end_file closes the object. finish comes last, as it writes a
// record still held, ends the array and adds the counts gathered on the way.
json range_of(pagelint::ByteRange columns) { return {{"begin", columns.begin}, {"end", columns.end}}; }

json optional_data(const std::optional<std::string> &bytes) { return bytes ? json_data(*bytes) : json(nullptr); }

// The members before the files; written at the start, so that they come first.
json head() { return {{"tool", {{"name", "zal"}, {"version", ZAL_VERSION}}}}; }

}  // namespace

// dump throws on a string that is not UTF-8, so other bytes are encoded before they enter the
// document.
json json_data(std::string_view bytes) {
    if (is_utf8(bytes)) return {{"text", bytes}};
    return {{"bytes", base64(bytes)}};
}

// The files stand at depth 2, their findings at 4.
JsonReport::JsonReport(std::FILE *out) : out_(out), files_(out, 1), findings_(out, 3) {
    put(out_, open_object(head(), 0));
    files_.open("files");
}

void JsonReport::write_file() {
    // Null before the first file and after one whose findings were streamed: neither leaves
    // anything to write.
    if (file_.is_null()) return;
    files_.add(file_);
    file_ = nullptr;
}

void JsonReport::begin_file(std::string_view file) {
    write_file();
    ++count_;
    file_ = {{"file", json_data(file)}, {"status", "checked"}, {"findings", json::array()}};
}

// Needs the record from begin_file still held, since a status already streamed could not be
// changed.
void JsonReport::not_checked(std::string_view status, const std::string &problem) {
    ++unusable_;
    file_["status"] = status;
    file_["problem"] = problem;
    file_.erase("findings");
}

void JsonReport::unreadable(const pagelint::ReadFailure &failure) { not_checked("unreadable", failure_text(failure)); }

void JsonReport::unmatched(std::string_view reason) { not_checked("unmatched", std::string(reason)); }

void JsonReport::no_pages() { file_["status"] = "no-pages"; }

void JsonReport::finding(const pagelint::Finding &finding) {
    const bool error = finding.severity == pagelint::Severity::error;
    ++(error ? errors_ : warnings_);
    json related = json::array();
    for (const pagelint::Related &place : finding.related)
        related.push_back({{"line", place.line},
                           {"range", range_of(place.columns)},
                           {"message", json_data(one_line(place.message))}});
    json fixes = json::array();
    for (const pagelint::Fix &fix : finding.fixes)
        fixes.push_back(
            {{"line", fix.line}, {"range", range_of(fix.columns)}, {"replacement", json_data(fix.replacement)}});
    if (!streaming_) {
        json head = std::move(file_);
        // The array is opened separately below; file and status remain, so open_object gets an
        // object that is not empty.
        head.erase("findings");
        file_ = nullptr;
        files_.begin_item();
        put(out_, open_object(head, 2));
        // A fresh array counts as empty again; one used for an earlier file would put a comma
        // before this file's first finding.
        findings_ = StreamedArray(out_, 3);
        findings_.open("findings");
        streaming_ = true;
    }
    findings_.add({{"rule", pagelint::info(finding.rule).id},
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
    const json members = {
        {"errors", totals.errors}, {"warnings", totals.warnings}, {"lines", totals.lines}, {"pages", totals.pages}};
    if (!streaming_) {
        // New keys go to the end, so the totals follow findings just as close_object places them
        // for a streamed file.
        file_.update(members);
        return;
    }
    findings_.close();
    put(out_, close_object(members, 2));
    streaming_ = false;
}

// A stopped file also adds to the summary's not_checked count, through the shared helper.
void JsonReport::fatal(pagelint::Fatal kind) {
    stopped_ = true;
    not_checked("stopped", fatal_text(kind));
}

void JsonReport::finish() {
    write_file();
    files_.close();
    const json summary = {{"files", count_},
                          {"errors", errors_},
                          {"warnings", warnings_},
                          {"not_checked", unusable_},
                          {"stopped", stopped_}};
    // The last brace ends the outermost object, which the constructor left open.
    put(out_, ",\n  \"summary\": " + dump_at(summary, 1) + "\n}\n");
    std::fflush(out_);
}

}  // namespace zal
