// An open script as the workspace holds it: the checker's document, which
// keeps its text, index and findings up to date with every edit; its
// version and lines; and the findings as last handed over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check_core.h"
#include "script_workspace.h"

namespace zal::lsp {

// The rules of zal check, with its suggestions.
const pagelint::RuleSet &zal_rules();

struct ScriptWorkspace::Document {
    explicit Document(const std::string &uri) : checked(uri, zal_rules()) {}

    pagelint::ScriptDocument checked;
    std::int64_t version = 0;
    LineMap lines{std::string_view{}};
    std::vector<Finding> findings;  // as last handed over
    bool unsent = false;            // a version whose findings are not handed over yet
    // A whole new text, and the edits after it, not checked yet: a burst of
    // them is checked once, when the findings are handed over.
    std::optional<std::string> pending;

    const std::string &text() const { return pending ? *pending : checked.text(); }
    const pagelint::ScriptIndex &index() const { return checked.index(); }
};

// The span of columns of a line of the checker (lines from 1).
inline Span span_of(std::int64_t line, pagelint::ByteRange columns) {
    const auto at = static_cast<std::size_t>(line > 0 ? line - 1 : 0);
    return {{at, columns.begin}, {at, columns.end}};
}

// The checker's findings, as the workspace hands them out.
std::vector<Finding> converted(const std::vector<pagelint::Finding> &findings);

// The checker's findings on a text, as the workspace hands them out.
std::vector<Finding> check_script(std::string_view name, std::string_view text);

}  // namespace zal::lsp
