// The workspace's documents: opened, changed and closed. Each is a checker
// document, which keeps its findings up to date with every edit; they are
// turned into the workspace's own values only when they are handed over.
#include "script_workspace.h"

#include <algorithm>

#include "script_document.h"

namespace zal::lsp {

namespace {

// Collects the findings of one check.
class Collector final : public pagelint::CheckSink {
public:
    std::vector<pagelint::Finding> findings;

    void begin_file(std::string_view) override {}
    void unreadable(const pagelint::ReadFailure &) override {}
    void no_pages() override {}
    void end_file(const pagelint::FileTotals &) override {}
    void fatal(pagelint::Fatal) override {}  // out of memory: what was found so far stands

    void finding(const pagelint::Finding &f) override { findings.push_back(f); }
};

Finding converted(const pagelint::Finding &f) {
    Finding out{std::string(pagelint::info(f.rule).id),
                f.severity == pagelint::Severity::error,
                span_of(f.line, f.columns),
                pagelint::message_of(f),
                {},
                {}};
    for (const pagelint::Related &r : f.related) out.related.emplace_back(span_of(r.line, r.columns), r.message);
    for (const pagelint::Fix &fix : f.fixes) out.fixes.emplace_back(span_of(fix.line, fix.columns), fix.replacement);
    return out;
}

}  // namespace

const pagelint::RuleSet &zal_rules() {
    // The set is built once, at first use, and the reference stays valid until the program ends.
    static const pagelint::RuleSet rules = [] {
        pagelint::RuleSet r = pagelint::RuleSet::standard();
        r.suggest = true;
        return r;
    }();
    return rules;
}

std::vector<Finding> converted(const std::vector<pagelint::Finding> &findings) {
    std::vector<Finding> out;
    out.reserve(findings.size());
    for (const pagelint::Finding &f : findings) out.push_back(converted(f));
    return out;
}

std::vector<Finding> check_script(std::string_view name, std::string_view text) {
    Collector collector;
    pagelint::check_text(name, text, zal_rules(), collector);
    return converted(collector.findings);
}

ScriptWorkspace::ScriptWorkspace(OnFindings on_findings) : on_findings_(std::move(on_findings)) {}
// Defined here, where Document is complete, because destroying the unique_ptrs that hold the
// documents needs the full type.
ScriptWorkspace::~ScriptWorkspace() = default;

const ScriptWorkspace::Document *ScriptWorkspace::find(const std::string &uri) const {
    const auto found = documents_.find(uri);
    return found == documents_.end() ? nullptr : found->second.get();
}

// The pointer leads into the pending text or the checker's, so it must not be kept across a
// change, flush, open or close of the document.
const std::string *ScriptWorkspace::text(const std::string &uri) const {
    const Document *d = find(uri);
    return d ? &d->text() : nullptr;
}

const LineMap *ScriptWorkspace::lines(const std::string &uri) const {
    const Document *d = find(uri);
    return d ? &d->lines : nullptr;
}

void ScriptWorkspace::open(const std::string &uri, std::int64_t version, std::string text) {
    auto &slot = documents_[uri];
    slot = std::make_unique<Document>(uri);
    slot->checked.check(std::move(text));
    slot->version = version;
    // The map is built from the text the checker now holds, so it has to follow check.
    slot->lines = LineMap(slot->text());
    slot->unsent = true;
    publish(uri, *slot);
}

bool ScriptWorkspace::change(const std::string &uri, std::int64_t version, const std::vector<TextEdit> &edits,
                             Encoding encoding) {
    const auto found = documents_.find(uri);
    if (found == documents_.end()) return false;
    Document &d = *found->second;
    // Edits apply in order, and each one's positions refer to the text left by those before it.
    // The line map is therefore brought up to date after every edit.
    for (const TextEdit &edit : edits) {
        if (!edit.range) {
            // A whole text replaces an earlier pending one along with its edits. Until publish
            // checks it, text() gives the new text while index() still describes the old.
            d.pending = edit.text;
            d.lines = LineMap(d.text());
        } else if (d.pending) {
            apply_edit(*d.pending, d.lines, edit, encoding);
            d.lines = LineMap(d.text());
        } else {
            const std::size_t begin = d.lines.offset(d.text(), edit.range->start, encoding);
            // A range whose end lies before its start becomes an insertion: offsets 10 and 4 give
            // 10 and 10. Both are computed before the edit, while the map still fits the text.
            const std::size_t end = std::max(begin, d.lines.offset(d.text(), edit.range->end, encoding));
            d.checked.edit(begin, end, edit.text);
            d.lines.replaced(d.text(), begin, end, edit.text.size());
        }
    }
    d.version = version;
    d.unsent = true;
    return true;
}

// Queries read the index and the findings, so this must run before them once something has
// changed; LspServer::request does so.
void ScriptWorkspace::flush() {
    for (auto &[uri, document] : documents_)
        if (document->unsent) publish(uri, *document);
}

// Findings not yet handed over are dropped with the document, and the callback is not called.
void ScriptWorkspace::close(const std::string &uri) { documents_.erase(uri); }

void ScriptWorkspace::publish(const std::string &uri, Document &d) {
    if (d.pending) {
        d.checked.check(std::move(*d.pending));
        // A moved-from optional still holds a value, so without the reset text() would go on
        // reading the emptied string.
        d.pending.reset();
    }
    std::vector<Finding> findings = converted(d.checked.findings());
    // Compared before the old findings are overwritten. A new document starts with none, so its
    // first empty result counts as unchanged.
    const bool unchanged = findings == d.findings;
    d.findings = std::move(findings);
    d.unsent = false;
    on_findings_(uri, d.version, d.findings, unchanged);
}

}  // namespace zal::lsp
