// Building the SARIF log of zal check and writing it at the end.
#include "sarif_report.h"

#include "report_texts.h"
#include "text_forms.h"
#include "zal_version.h"

namespace zal {

using json = nlohmann::ordered_json;

namespace {

constexpr std::string_view base_id = "SRCROOT";

std::string_view level_of(pagelint::Severity severity) {
    return severity == pagelint::Severity::error ? "error" : "warning";
}

json message(std::string_view text) { return {{"text", utf8_lossy(text)}}; }

}  // namespace

SarifReport::SarifReport(std::FILE *out, const pagelint::RuleSet &rules, std::string base)
    : out_(out), base_(std::move(base)) {
    rule_index_.fill(-1);
    for (const pagelint::RuleInfo &rule : pagelint::rules()) {
        if (!rules.enabled(rule.rule)) continue;
        rule_index_[static_cast<std::size_t>(rule.rule)] = static_cast<int>(rules_.size());
        rules_.push_back({{"id", rule.id},
                          {"shortDescription", message(rule.summary)},
                          {"defaultConfiguration", {{"level", level_of(rules.severity(rule.rule))}}}});
    }
}

void SarifReport::begin_file(std::string_view file) {
    lines_ = nullptr;
    artifact_ = {{"uri", path_uri(file)}};
    if (!file.starts_with('/')) artifact_["uriBaseId"] = base_id;
}

json SarifReport::region(std::int64_t line, pagelint::ByteRange columns) const {
    const CharColumns chars = char_columns(lines_ ? lines_->line(line) : std::string_view{}, columns);
    return {{"startLine", line}, {"startColumn", chars.begin}, {"endLine", line}, {"endColumn", chars.end}};
}

json SarifReport::location(std::int64_t line, pagelint::ByteRange columns) const {
    return {{"physicalLocation", {{"artifactLocation", artifact_}, {"region", region(line, columns)}}}};
}

void SarifReport::finding(const pagelint::Finding &finding) {
    json result = {{"ruleId", pagelint::info(finding.rule).id},
                   {"ruleIndex", rule_index_[static_cast<std::size_t>(finding.rule)]},
                   {"level", level_of(finding.severity)},
                   {"message", message(finding_text(finding))},
                   {"locations", json::array({location(finding.line, finding.columns)})}};
    if (result["ruleIndex"] < 0) result.erase("ruleIndex");
    if (!finding.related.empty()) {
        json related = json::array();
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
    results_.push_back(std::move(result));
}

void SarifReport::notify(const std::string &text) {
    notifications_.push_back({{"level", "error"},
                              {"message", message(text)},
                              {"locations", json::array({{{"physicalLocation", {{"artifactLocation", artifact_}}}}})}});
}

void SarifReport::unreadable(const pagelint::ReadFailure &failure) { notify(failure_text(failure)); }

void SarifReport::unmatched(std::string_view reason) { notify(std::string(reason)); }

void SarifReport::fatal(pagelint::Fatal kind) { notify(fatal_text(kind)); }

void SarifReport::finish() {
    json run = {
        {"tool",
         {{"driver",
           {{"name", "zal"}, {"version", ZAL_VERSION}, {"semanticVersion", ZAL_VERSION}, {"rules", rules_}}}}},
        {"originalUriBaseIds", {{base_id, {{"uri", path_uri(base_)}}}}},
        {"columnKind", "unicodeCodePoints"},
        {"results", std::move(results_)},
        {"invocations",
         json::array({{{"executionSuccessful", notifications_.empty()},
                       {"toolExecutionNotifications", std::move(notifications_)}}})},
    };
    const json log = {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                      {"version", "2.1.0"},
                      {"runs", json::array({std::move(run)})}};
    const std::string text = log.dump(2) + "\n";
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fflush(out_);
}

}  // namespace zal
