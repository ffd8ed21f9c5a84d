// The SARIF log of zal check, written result by result.
#include "sarif_report.h"

#include "report_texts.h"
#include "text_forms.h"
#include "zal_version.h"

namespace zal {

using json = nlohmann::ordered_json;

namespace {

// Writes the log as a stream: the constructor prints the head and opens the results, each finding
// is added as it comes, and finish closes what was opened. Failures can't be written among the
// results, so notify gathers them for the invocations at the end. begin_file sets the artifact
// that the locations and notifications after it name, so it has to come before a file's findings.
constexpr std::string_view base_id = "SRCROOT";

std::string_view level_of(pagelint::Severity severity) {
    return severity == pagelint::Severity::error ? "error" : "warning";
}

// JSON text has to be valid UTF-8, while file names and script text may hold any bytes.
json message(std::string_view text) { return {{"text", utf8_lossy(text)}}; }

}  // namespace

// The log, then its run, stand at depths 0 and 2; the results at 3.
SarifReport::SarifReport(std::FILE *out, const pagelint::RuleSet &rules, std::string_view base)
    : out_(out), results_(out, 3) {
    // -1 marks a rule that is off. With the first and third of three rules on, the indexes are 0,
    // -1 and 1, matching their places in the described array.
    rule_index_.fill(-1);
    json described = json::array();
    for (const pagelint::RuleInfo &rule : pagelint::rules()) {
        if (!rules.enabled(rule.rule)) continue;
        rule_index_[static_cast<std::size_t>(rule.rule)] = static_cast<int>(described.size());
        described.push_back({{"id", rule.id},
                             {"shortDescription", message(rule.summary)},
                             {"defaultConfiguration", {{"level", level_of(rules.severity(rule.rule))}}}});
    }
    const json log = {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"}, {"version", "2.1.0"}};
    const json run = {
        {"tool",
         {{"driver",
           {{"name", "zal"}, {"version", ZAL_VERSION}, {"semanticVersion", ZAL_VERSION}, {"rules", described}}}}},
        {"originalUriBaseIds", {{base_id, {{"uri", path_uri(base)}}}}},
        {"columnKind", "unicodeCodePoints"},
    };
    // Both objects are left open here; finish writes their closing brackets.
    put(out_, open_object(log, 0) + ",\n  \"runs\": [\n    " + open_object(run, 2));
    results_.open("results");
}

void SarifReport::begin_file(std::string_view file) {
    // The last file's lines are valid only until its end_file, so the pointer must not outlive it.
    lines_ = nullptr;
    artifact_ = {{"uri", path_uri(file)}};
    // Only a relative path is resolved against the base; an absolute one stands alone.
    if (!file.starts_with('/')) artifact_["uriBaseId"] = base_id;
}

json SarifReport::region(std::int64_t line, pagelint::ByteRange columns) const {
    // Without kept lines the text is empty and each byte counts as one column. In "é=1" the bytes
    // [2, 3) give columns 2 to 3, as é takes two bytes.
    const CharColumns chars = char_columns(lines_ ? lines_->line(line) : std::string_view{}, columns);
    return {{"startLine", line}, {"startColumn", chars.begin}, {"endLine", line}, {"endColumn", chars.end}};
}

json SarifReport::location(std::int64_t line, pagelint::ByteRange columns) const {
    return {{"physicalLocation", {{"artifactLocation", artifact_}, {"region", region(line, columns)}}}};
}

void SarifReport::finding(const pagelint::Finding &finding) {
    // Findings come only of rules that are on, each of which has an index.
    json result = {{"ruleId", pagelint::info(finding.rule).id},
                   {"ruleIndex", rule_index_[static_cast<std::size_t>(finding.rule)]},
                   {"level", level_of(finding.severity)},
                   {"message", message(finding_text(finding))},
                   {"locations", json::array({location(finding.line, finding.columns)})}};

    if (!finding.related.empty()) {
        json related = json::array();
        // The index serves as the id, so ids start at 0 again in each result.
        for (std::size_t k = 0; k < finding.related.size(); ++k) {
            const pagelint::Related &place = finding.related[k];
            json where = location(place.line, place.columns);
            where["id"] = k;
            where["message"] = message(one_line(place.message));
            related.push_back(std::move(where));
        }
        result["relatedLocations"] = std::move(related);
    }
    if (!finding.fixes.empty()) {
        json fixes = json::array();
        // Each fix becomes an entry of its own with one replacement. The description shows the
        // text on one line, while insertedContent keeps its line breaks.
        for (const pagelint::Fix &fix : finding.fixes)
            fixes.push_back(
                {{"description", message("Replace with '" + one_line(fix.replacement) + "'")},
                 {"artifactChanges",
                  json::array({{{"artifactLocation", artifact_},
                                {"replacements",
                                 json::array({{{"deletedRegion", region(fix.line, fix.columns)},
                                               {"insertedContent", {{"text", utf8_lossy(fix.replacement)}}}}})}}})}});
        result["fixes"] = std::move(fixes);
    }
    results_.add(result);
}

// Names the file but no region, as the failure belongs to no line. One call is enough to make
// finish report the execution as unsuccessful.
void SarifReport::notify(const std::string &text) {
    notifications_.push_back({{"level", "error"},
                              {"message", message(text)},
                              {"locations", json::array({{{"physicalLocation", {{"artifactLocation", artifact_}}}}})}});
}

void SarifReport::unreadable(const pagelint::ReadFailure &failure) { notify(failure_text(failure)); }

void SarifReport::unmatched(std::string_view reason) { notify(std::string(reason)); }

void SarifReport::fatal(pagelint::Fatal kind) { notify(fatal_text(kind)); }

void SarifReport::finish() {
    // The results array has to be closed before another key of the run can be written.
    results_.close();
    // Consumers that read no notifications still see a run that failed.
    const json invocations = json::array({{{"executionSuccessful", notifications_.empty()},
                                           {"exitCode", exit_status_},
                                           {"toolExecutionNotifications", notifications_}}});
    // Ends the run, the runs array and the log, in that order, matching what the constructor
    // opened.
    put(out_, ",\n      \"invocations\": " + dump_at(invocations, 3) + "\n    }\n  ]\n}\n");
    std::fflush(out_);
}

}  // namespace zal
