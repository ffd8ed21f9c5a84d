// Workers check one input each into a recording; when the report counts
// columns in characters, the recording keeps the lines of its findings. The
// main thread replays the recordings in order, within the window of
// ordered_work.h.
#include "check_run.h"

#include <new>
#include <string>
#include <variant>

#include "commands.h"
#include "ordered_work.h"
#include "recording_sink.h"
#include "script_source.h"

namespace zal {

namespace {

RecordingSink check_one(const CheckInput &input, const pagelint::RuleSet &rules, bool keep_lines) {
    // Each worker keeps its memory and its checker's tables from input to
    // input: fresh memory for every file cost more page faults than the
    // checks took, and the mappings given back stalled the other threads.
    thread_local pagelint::Checker checker(pagelint::Changes::detected);
    thread_local std::string memory;
    RecordingSink sink;
    if (input.source == CheckInput::Source::unusable) {
        sink.begin_file(input.name);
        if (input.error != 0)
            sink.unreadable({pagelint::ReadFailure::Kind::cannot_open, input.error});
        else
            sink.unmatched(input.problem);
        return sink;
    }
    std::variant<Source, pagelint::ReadFailure> opened = pagelint::ReadFailure{};
    try {
        opened = open_source(input, memory);
    } catch (const std::bad_alloc &) {
        sink.begin_file(input.name);
        sink.fatal(pagelint::Fatal::out_of_memory);
        return sink;
    }
    if (const auto *failure = std::get_if<pagelint::ReadFailure>(&opened)) {
        sink.begin_file(input.name);
        sink.unreadable(*failure);
        return sink;
    }
    const Source &source = std::get<Source>(opened);
    // The check reads a file in passes and holds none of it, so memory stays
    // bounded by the script's names; the lines of findings are read afresh.
    const pagelint::Outcome outcome = source.file.get() < 0
                                          ? checker.check_text(input.name, source.text, rules, sink)
                                          : checker.check_descriptor(source.file.get(), input.name, rules, sink);
    if (keep_lines && outcome == pagelint::Outcome::checked) {
        try {
            if (source.file.get() < 0)
                sink.keep_lines(source.text);
            else
                sink.keep_lines(source.file.get(), source.start);
        } catch (const std::bad_alloc &) {
            sink.fatal(pagelint::Fatal::out_of_memory);
        }
    }
    return sink;
}

}  // namespace

int check_status(bool unusable, bool errors) { return unusable ? kExitUsage : errors ? kExitFailed : kExitOk; }

int check_all(const std::vector<CheckInput> &inputs, const pagelint::RuleSet &rules, unsigned jobs, Report &report) {
    bool unusable = false;
    bool errors = false;
    const bool keep_lines = report.wants_lines();
    run_in_order<RecordingSink>(
        inputs.size(), jobs, [&](std::size_t i) { return check_one(inputs[i], rules, keep_lines); },
        [&](std::size_t, RecordingSink &recording) {
            const RecordingSink::Tally tally = recording.replay(report);
            unusable = unusable || tally.unusable;
            errors = errors || tally.errors > 0;
            return !tally.fatal;
        });
    const int status = check_status(unusable, errors);
    report.exit_status(status);
    report.finish();
    return status;
}

}  // namespace zal
