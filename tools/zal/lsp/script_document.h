// An open script as the workspace holds it: its text, version, lines, the
// checker's index of its tags and the findings of its last check.
#pragma once

#include "check_core.h"
#include "link_recheck.h"
#include "script_workspace.h"

namespace zal::lsp {

struct ScriptWorkspace::Document {
    std::string text;
    std::int64_t version = 0;
    LineMap lines{std::string_view{}};
    std::vector<Finding> findings;
    bool stale = false;    // changed since its findings were made
    bool unsent = false;   // a version whose findings are not handed over yet
    bool changed = false;  // findings not the same as those last handed over

    // The index, made once the document is opened and checked, and after a
    // change of its tags when a query or an edit of a link first needs it:
    // the findings of a whole check do not wait for it.
    const pagelint::ScriptIndex &index() const {
        if (!index_) index_ = pagelint::build_index(text);
        return *index_;
    }
    void retagged() {
        index_.reset();
        recheck_.reset();
    }

    // Applies an edit within one line, and updates the index and findings
    // with it, when it changes nothing there but a link's target and the
    // findings are those of the text. False, the text left as it was,
    // otherwise.
    bool retarget(const TextEdit &edit, Encoding encoding);
    // Moves what stands after line `after` (from 0) by `by` lines.
    void moved(std::size_t after, std::int64_t by);
    // Makes the index and what retarget needs, if they are not made; false
    // when memory runs out.
    bool prepare();

private:
    mutable std::optional<pagelint::ScriptIndex> index_;
    std::unique_ptr<LinkRecheck> recheck_;  // made with the index, for the findings of the last whole check
};

// The span of columns of a line of the checker (lines from 1).
inline Span span_of(std::int64_t line, pagelint::ByteRange columns) {
    const auto at = static_cast<std::size_t>(line > 0 ? line - 1 : 0);
    return {{at, columns.begin}, {at, columns.end}};
}

// The checker's findings on a text, as the workspace hands them out.
std::vector<Finding> check_script(std::string_view name, std::string_view text);

// The rules of zal check, with its suggestions.
const pagelint::RuleSet &zal_rules();

// A finding of the checker as the workspace hands it out.
Finding converted(const pagelint::Finding &finding);

}  // namespace zal::lsp
