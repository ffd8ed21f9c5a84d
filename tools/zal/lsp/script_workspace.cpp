// The workspace's documents: opened, changed and closed, each re-checked
// after changes that can touch a tag, its findings handed to the callback.
#include "script_workspace.h"

#include <algorithm>
#include <type_traits>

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

    void finding(const pagelint::Finding &f) override { findings.push_back(converted(f)); }
};

}  // namespace

const pagelint::RuleSet &zal_rules() {
    static const pagelint::RuleSet rules = [] {
        pagelint::RuleSet r = pagelint::RuleSet::standard();
        r.suggest = true;
        return r;
    }();
    return rules;
}

Finding converted(const pagelint::Finding &f) {
    Finding out{std::string(pagelint::info(f.rule).id), f.severity == pagelint::Severity::error,
                span_of(f.line, f.columns), pagelint::message_of(f), {}, {}};
    for (const pagelint::Related &r : f.related) out.related.emplace_back(span_of(r.line, r.columns), r.message);
    for (const pagelint::Fix &fix : f.fixes) out.fixes.emplace_back(span_of(fix.line, fix.columns), fix.replacement);
    return out;
}

std::vector<Finding> check_script(std::string_view name, std::string_view text) {
    Collector collector;
    pagelint::check_text(name, text, zal_rules(), collector);
    return std::move(collector.findings);
}

bool ScriptWorkspace::Document::retarget(const TextEdit &edit, Encoding encoding) {
    if (!edit.range || edit.range->start.line != edit.range->end.line || edit.range->start.line < 0 ||
        static_cast<std::uint64_t>(edit.range->start.line) >= lines.lines() ||
        edit.text.find('\n') != std::string::npos)
        return false;
    const auto number = static_cast<std::size_t>(edit.range->start.line);
    const std::size_t begin = lines.offset(text, edit.range->start, encoding);
    const std::size_t end = std::max(begin, lines.offset(text, edit.range->end, encoding));
    const std::string_view replacement = edit.text;
    const std::size_t start = lines.line_start(number);
    const std::size_t stop = number + 1 < lines.lines() ? lines.line_start(number + 1) : text.size();
    const std::string_view before = std::string_view(text).substr(start, stop - start);
    std::string after(before);
    after.replace(begin - start, end - begin, replacement);
    // The checker reads a line up to its first NUL, as a C string.
    const auto read = [](std::string_view line) { return line.substr(0, line.find('\0')); };
    if (!only_target_changes(read(before), read(after)) || !prepare() || !recheck_->declares_pages()) return false;
    text.replace(begin, end - begin, replacement);
    lines = LineMap(text);
    recheck_->retarget(*index_, findings, static_cast<std::int64_t>(number) + 1, read(after));
    return true;
}

void ScriptWorkspace::Document::moved(std::size_t after, std::int64_t by) {
    const auto move = [&](auto &line, auto past) {
        if (line > past) line = static_cast<std::remove_reference_t<decltype(line)>>(static_cast<std::int64_t>(line) + by);
    };
    const auto number = static_cast<std::int64_t>(after) + 1;  // the checker's lines count from 1
    if (index_) {
        for (pagelint::IndexedPage &page : index_->pages) {
            move(page.line, number);
            if (page.endpage_line) move(*page.endpage_line, number);
        }
        for (pagelint::IndexedLink &link : index_->links) move(link.line, number);
        for (pagelint::IndexedRandom &random : index_->randoms) move(random.line, number);
    }
    for (Finding &finding : findings) {
        move(finding.span.start.line, after);
        move(finding.span.end.line, after);
        for (auto &[span, text] : finding.related) {
            move(span.start.line, after);
            move(span.end.line, after);
        }
        for (auto &[span, text] : finding.fixes) {
            move(span.start.line, after);
            move(span.end.line, after);
        }
    }
    if (recheck_) recheck_->moved(number, by);
}

bool ScriptWorkspace::Document::prepare() {
    try {
        const pagelint::ScriptIndex &made = index();
        if (!recheck_) recheck_ = std::make_unique<LinkRecheck>(made, findings);
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    } catch (const pagelint::PageIndexFull &) {
        return false;
    }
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
    // After its findings are sent, while the writer reads: an editor's first
    // questions (the outline) need the index anyway, and the first edit of a
    // link then waits for neither.
    slot->prepare();
}

bool ScriptWorkspace::change(const std::string &uri, std::int64_t version, const std::vector<TextEdit> &edits,
                             Encoding encoding) {
    const auto found = documents_.find(uri);
    if (found == documents_.end()) return false;
    Document &d = *found->second;
    for (const TextEdit &edit : edits) {
        // Prose typed between tags changes neither the index nor the
        // findings: no check to run (a large script's check takes far
        // longer than the edit), and the same findings to hand over unless
        // line ends moved the tags after it. An edit of one link target
        // re-checks that link alone.
        if (const auto lines_added = moves_no_tag(d.text, d.lines, edit)) {
            const auto last = static_cast<std::size_t>(edit.range->end.line);
            apply_edit(d.text, d.lines, edit, encoding);
            if (*lines_added != 0 && !d.stale) {
                d.moved(last, *lines_added);
                d.changed = true;
            }
        } else if (!d.stale && d.retarget(edit, encoding)) {
            d.changed = true;
            continue;  // the lines are made again already
        } else {
            apply_edit(d.text, d.lines, edit, encoding);
            d.retagged();
            d.stale = true;
        }
        d.lines = LineMap(d.text);
    }
    d.version = version;
    d.unsent = true;
    return true;
}

void ScriptWorkspace::flush() {
    for (auto &[uri, document] : documents_) {
        if (document->stale) {
            refresh(uri, *document);
        } else if (document->unsent) {
            on_findings_(uri, document->version, document->findings, !document->changed);
            document->unsent = false;
            document->changed = false;
        }
    }
}

void ScriptWorkspace::close(const std::string &uri) { documents_.erase(uri); }

void ScriptWorkspace::refresh(const std::string &uri, Document &d) {
    d.retagged();
    d.stale = false;
    d.unsent = false;
    d.changed = false;
    d.findings = check_script(uri, d.text);
    on_findings_(uri, d.version, d.findings, false);
}

}  // namespace zal::lsp
