// The rules of the checker, the sets of them that the front ends use, and
// the one-line messages that zal shows for findings.
#include <algorithm>
#include <array>

#include "check_core.h"

namespace pagelint {

namespace {

// The entries must stand in the order of the Rule values, because info() indexes by the value
// without comparing the rule stored there. The last field puts a rule in the legacy set: the four
// errors are in it, the four warnings are not.
constexpr std::array<RuleInfo, rule_count> table = {{
    {Rule::page_unclosed, "page-unclosed", "A page declaration has no closing quote.", Severity::error, true},
    {Rule::page_no_links, "page-no-links", "A page ends with [endpage] without any link.", Severity::error, true},
    {Rule::link_unclosed, "link-unclosed", "A link tag has no closing quote.", Severity::error, true},
    {Rule::link_unknown, "link-unknown", "A link leads to no page of the file and not to exit.", Severity::error, true},
    {Rule::page_duplicate, "page-duplicate",
     "A page name is declared again (names compare ignoring the case of A to Z).", Severity::warning, false},
    {Rule::page_unreachable, "page-unreachable", "A page other than the first of its file is reached by no link.",
     Severity::warning, false},
    {Rule::link_ambiguous, "link-ambiguous",
     "A link target is only a leading part of two or more page names, so which page it reaches is unclear.",
     Severity::warning, false},
    {Rule::tag_case, "tag-case", "A tag is written in another case, which the engine does not recognise.",
     Severity::warning, false},
}};

// An absent text comes out as '' rather than failing.
std::string quoted(const std::optional<std::string> &text) { return "'" + text.value_or("") + "'"; }

}  // namespace

std::span<const RuleInfo> rules() { return table; }

const RuleInfo &info(Rule rule) { return table[static_cast<std::size_t>(rule)]; }

// The id must match exactly, case included; an unknown one gives nullopt.
std::optional<Rule> rule_named(std::string_view id) {
    const auto found = std::find_if(table.begin(), table.end(), [&](const RuleInfo &r) { return r.id == id; });
    if (found == table.end()) return std::nullopt;
    return found->rule;
}

// Severities are set even for the rules left off, so a rule enabled later already has its own;
// standard() relies on this.
RuleSet RuleSet::legacy() {
    RuleSet set;
    for (const RuleInfo &r : table) {
        set.enable(r.rule, r.legacy);
        set.set_severity(r.rule, r.severity);
    }
    return set;
}

RuleSet RuleSet::standard() {
    RuleSet set = legacy();
    for (const RuleInfo &r : table) set.enable(r.rule, true);
    set.suggest = true;
    return set;
}

// Changes severities only: a rule that is off stays off, and a later set_severity overrides this
// for its rule.
void RuleSet::warnings_as_errors() { severity_.fill(Severity::error); }

std::string message_of(const Finding &finding) {
    switch (finding.rule) {
        case Rule::page_unclosed: return "page declaration has no closing quote";
        case Rule::page_no_links:
            // Without a page name the [endpage] closed no named page, so the tag itself is
            // reported.
            return finding.page ? "page " + quoted(finding.page) + " ends without a link" : "[endpage] without a link";
        case Rule::link_unclosed: return "link has no closing quote";
        case Rule::link_unknown: {
            std::string message = "page " + quoted(finding.target) + " not found";
            // Each step closes the quote of the name before it and opens its own, so the last name
            // is left open for the return below to close. Fixes a, b and c give "; did you mean
            // 'a', 'b' or 'c'?"; a single fix takes only the first branch and gives "; did you
            // mean 'a'?".
            for (std::size_t i = 0; i < finding.fixes.size(); ++i)
                message += (i == 0                          ? "; did you mean '"
                            : i + 1 == finding.fixes.size() ? "' or '"
                                                            : "', '") +
                           finding.fixes[i].replacement;
            return finding.fixes.empty() ? message : message + "'?";
        }
        case Rule::page_duplicate: return "page " + quoted(finding.target) + " is declared again";
        case Rule::page_unreachable: return "page " + quoted(finding.target) + " is reached by no link";
        case Rule::link_ambiguous:
            return "link " + quoted(finding.target) + " is a leading part of more than one page name";
        case Rule::tag_case:
            // Only the first fix is shown, and the advice is left out when there is none.
            return "tag " + quoted(finding.target) + " is not recognised in this case" +
                   (finding.fixes.empty() ? "" : "; write '" + finding.fixes[0].replacement + "'");
    }
    // Reached only by a rule value that has no case above, which gets an empty message.
    return {};
}

}  // namespace pagelint
