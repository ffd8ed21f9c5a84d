// The checker's entry points: one file's check is a collecting pass, the
// held-back unclosed declarations, then the checking pass; a file without
// declarations gets no totals.
#include <algorithm>
#include <new>
#include <variant>

#include "check_core.h"
#include "passes.h"

namespace pagelint {

// The rule set decides what the caller leaves open: a disabled rule's finding is dropped before it
// is counted, and severity and file are filled in here. The totals therefore hold exactly the
// findings handed to the sink.
void Findings::add(Finding &&finding) {
    if (!rules_.enabled(finding.rule)) return;
    finding.severity = rules_.severity(finding.rule);
    finding.file = file_;
    ++(finding.severity == Severity::error ? totals_.errors : totals_.warnings);
    sink_.finding(finding);
}

namespace {

Outcome check_input(std::string_view name, ScriptInput &input, const RuleSet &rules, Checker::Buffers &buffers,
                    CheckSink &sink) {
    // With only legacy rules enabled and suggestions off, the table is reset with false; one
    // enabled rule that is not legacy is enough for true.
    const bool warnings = std::any_of(pagelint::rules().begin(), pagelint::rules().end(),
                                      [&](const RuleInfo &rule) { return !rule.legacy && rules.enabled(rule.rule); });
    PageTable &table = buffers.table;
    table.reset(warnings || rules.suggest);
    Collected collected;
    try {
        collected = collect_pages(input, table);
        if (collected.failure) {
            sink.unreadable(*collected.failure);
            return Outcome::unreadable;
        }
        // Sorting waits until the collecting pass has added every name, and comes before the
        // checking pass looks any up.
        if (collected.pages != 0) table.sort();
    } catch (const PageIndexFull &) {
        // Nothing of this file has been reported yet.
        sink.fatal(Fatal::page_index_full);
        return Outcome::fatal;
    }
    // Unclosed declarations count as pages too: a script whose one declaration lacks its closing
    // quote has pages == 1 and is still checked.
    if (collected.pages == 0) {
        sink.no_pages();
        return Outcome::no_pages;
    }
    Findings out(name, rules, sink);
    for (const auto &[line, columns] : collected.unclosed) out.add(finding_at(Rule::page_unclosed, line, columns));
    // This pass reads the input a second time and can fail after findings have reached the sink.
    // The file then ends with unreadable and gets no end_file, so a sink must not take findings
    // already received for a complete check.
    if (const auto failure = check_pages(input, table, collected, buffers.pass, out)) {
        sink.unreadable(*failure);
        return Outcome::unreadable;
    }
    // Errors and warnings were counted by add as they came; lines and pages are known from the
    // collecting pass.
    out.totals().lines = collected.lines;
    out.totals().pages = collected.pages;
    sink.end_file(out.totals());
    return Outcome::checked;
}

// Runs a check, turning the allocations that fail (a line longer than
// memory holds, say) into the sink's fatal event.
template <class Check> Outcome guarded(CheckSink &sink, Check &&check) {
    // The check includes begin_file and the opening of the input, so a failed allocation there
    // ends as fatal too.
    try {
        return check();
    } catch (const std::bad_alloc &) {
        sink.fatal(Fatal::out_of_memory);
        return Outcome::fatal;
    }
}

Outcome check_opened(std::string_view name, std::variant<ScriptInput, ReadFailure> &&opened, const RuleSet &rules,
                     Checker::Buffers &buffers, CheckSink &sink) {
    if (const auto *failure = std::get_if<ReadFailure>(&opened)) {
        sink.unreadable(*failure);
        return Outcome::unreadable;
    }
    return check_input(name, std::get<ScriptInput>(opened), rules, buffers, sink);
}

}  // namespace

Checker::Checker(Changes changes) : buffers_(std::make_unique<Buffers>()), changes_(changes) {}
Checker::~Checker() = default;

// The file is announced before it is opened, so that a failure to open follows its begin_file. The
// buffers are reused from call to call, so one Checker runs one check at a time.
Outcome Checker::check_file(std::string_view path, const RuleSet &rules, CheckSink &sink) {
    return guarded(sink, [&] {
        sink.begin_file(path);
        return check_opened(path, ScriptInput::open(path, {buffers_->block, buffers_->whole}, changes_), rules,
                            *buffers_, sink);
    });
}

Outcome Checker::check_descriptor(int fd, std::string_view name, const RuleSet &rules, CheckSink &sink) {
    return guarded(sink, [&] {
        sink.begin_file(name);
        return check_opened(name, ScriptInput::read(fd, {buffers_->block, buffers_->whole}, changes_), rules, *buffers_,
                            sink);
    });
}

Outcome Checker::check_text(std::string_view name, std::string_view text, const RuleSet &rules, CheckSink &sink) {
    return guarded(sink, [&] {
        sink.begin_file(name);
        ScriptInput input = ScriptInput::of_text(text);
        return check_input(name, input, rules, *buffers_, sink);
    });
}

// Each call builds and frees its own buffers; for many files, one Checker kept across them reuses
// its room.
Outcome check_file(std::string_view path, const RuleSet &rules, CheckSink &sink) {
    return Checker().check_file(path, rules, sink);
}

Outcome check_descriptor(int fd, std::string_view name, const RuleSet &rules, CheckSink &sink) {
    return Checker().check_descriptor(fd, name, rules, sink);
}

Outcome check_text(std::string_view name, std::string_view text, const RuleSet &rules, CheckSink &sink) {
    return Checker().check_text(name, text, rules, sink);
}

}  // namespace pagelint
