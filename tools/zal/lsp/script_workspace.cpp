// The workspace's documents: opened, changed and closed, each re-checked
// after changes that can touch a tag, its findings handed to the callback.
#include "script_workspace.h"

#include "script_document.h"

namespace zal::lsp {

namespace {

// Collects the findings of one check.
class Collector final : public pagelint::CheckSink {
public:
    std::vector<Finding> findings;

    void begin_file(std::string_view) override {}
    void unreadable(const pagelint::ReadFailure &) override {}
    void no_pages() override {}
    void end_file(const pagelint::FileTotals &) override {}
    void fatal(pagelint::Fatal) override {}  // out of memory: what was found so far stands

    void finding(const pagelint::Finding &f) override {
        Finding out{std::string(pagelint::info(f.rule).id), f.severity == pagelint::Severity::error,
                    span_of(f.line, f.columns), pagelint::message_of(f), {}, {}};
        for (const pagelint::Related &r : f.related) out.related.emplace_back(span_of(r.line, r.columns), r.message);
        for (const pagelint::Fix &fix : f.fixes) out.fixes.emplace_back(span_of(fix.line, fix.columns), fix.replacement);
        findings.push_back(std::move(out));
    }
};

}  // namespace

std::vector<Finding> check_script(std::string_view name, std::string_view text) {
    // The rules of zal check, with its suggestions.
    static const pagelint::RuleSet rules = [] {
        pagelint::RuleSet r = pagelint::RuleSet::standard();
        r.suggest = true;
        return r;
    }();
    Collector collector;
    pagelint::check_text(name, text, rules, collector);
    return std::move(collector.findings);
}

ScriptWorkspace::ScriptWorkspace(OnFindings on_findings) : on_findings_(std::move(on_findings)) {}
ScriptWorkspace::~ScriptWorkspace() = default;

const ScriptWorkspace::Document *ScriptWorkspace::find(const std::string &uri) const {
    const auto found = documents_.find(uri);
    return found == documents_.end() ? nullptr : found->second.get();
}

const std::string *ScriptWorkspace::text(const std::string &uri) const {
    const Document *d = find(uri);
    return d ? &d->text : nullptr;
}

const LineMap *ScriptWorkspace::lines(const std::string &uri) const {
    const Document *d = find(uri);
    return d ? &d->lines : nullptr;
}

void ScriptWorkspace::open(const std::string &uri, std::int64_t version, std::string text) {
    auto &slot = documents_[uri];
    slot = std::make_unique<Document>();
    slot->text = std::move(text);
    slot->version = version;
    slot->lines = LineMap(slot->text);
    refresh(uri, *slot);
}

bool ScriptWorkspace::change(const std::string &uri, std::int64_t version, const std::vector<TextEdit> &edits,
                             Encoding encoding) {
    const auto found = documents_.find(uri);
    if (found == documents_.end()) return false;
    Document &d = *found->second;
    bool retag = false;
    for (const TextEdit &edit : edits) {
        retag = retag || !keeps_tags(d.text, d.lines, edit);
        apply_edit(d.text, d.lines, edit, encoding);
        d.lines = LineMap(d.text);
    }
    d.version = version;
    // Prose typed between tags changes neither the index nor the findings:
    // no check to run, and nothing new to publish (a large script's check
    // takes far longer than the edit).
    if (retag) {
        d.retagged();
        d.stale = true;
    }
    return true;
}

void ScriptWorkspace::flush() {
    for (auto &[uri, document] : documents_)
        if (document->stale) refresh(uri, *document);
}

void ScriptWorkspace::close(const std::string &uri) { documents_.erase(uri); }

void ScriptWorkspace::refresh(const std::string &uri, Document &d) {
    d.retagged();
    d.stale = false;
    d.findings = check_script(uri, d.text);
    on_findings_(uri, d.version, d.findings);
}

}  // namespace zal::lsp
