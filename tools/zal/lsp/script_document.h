// An open script as the workspace holds it: its text, version, lines, the
// checker's index of its tags and the findings of its last check.
#pragma once

#include "check_core.h"
#include "script_workspace.h"

namespace zal::lsp {

struct ScriptWorkspace::Document {
    std::string text;
    std::int64_t version = 0;
    LineMap lines{std::string_view{}};
    std::vector<Finding> findings;
    bool stale = false;  // changed since its findings were made

    // The index, made when a query first needs it after a change: the
    // findings do not wait for it, and edits without queries never pay for it.
    const pagelint::ScriptIndex &index() const {
        if (!index_) index_ = pagelint::build_index(text);
        return *index_;
    }
    void retagged() { index_.reset(); }

private:
    mutable std::optional<pagelint::ScriptIndex> index_;
};

// The span of columns of a line of the checker (lines from 1).
inline Span span_of(std::int64_t line, pagelint::ByteRange columns) {
    const auto at = static_cast<std::size_t>(line > 0 ? line - 1 : 0);
    return {{at, columns.begin}, {at, columns.end}};
}

// The checker's findings on a text, as the workspace hands them out.
std::vector<Finding> check_script(std::string_view name, std::string_view text);

}  // namespace zal::lsp
