// Workers check one input each into a recording; when the report counts
// columns in characters, the input is read whole and the recording keeps
// the lines of its findings. The main thread replays the recordings in
// order, within the window of ordered_work.h.
#include "check_run.h"

#include <unistd.h>

#include <new>
#include <string>

#include "commands.h"
#include "ordered_work.h"
#include "recording_sink.h"

namespace zal {

namespace {

RecordingSink check_one(const CheckInput &input, const pagelint::RuleSet &rules, bool keep_lines) {
    // Each worker keeps its text and its checker's tables from input to
    // input: fresh memory for every file cost more page faults than the
    // checks took, and the mappings given back stalled the other threads.
    thread_local pagelint::Checker checker;
    thread_local std::string text;
    RecordingSink sink;
    if (input.source == CheckInput::Source::unusable) {
        sink.begin_file(input.name);
        if (input.error != 0)
            sink.unreadable({pagelint::ReadFailure::Kind::cannot_open, input.error});
        else
            sink.unmatched(input.problem);
        return sink;
    }
    const bool standard_input = input.source == CheckInput::Source::standard_input;
    if (!keep_lines) {
        // Without the lines the check need not hold the text: a large file is
        // read in blocks, so memory stays bounded by its names.
        if (standard_input)
            checker.check_descriptor(STDIN_FILENO, input.name, rules, sink);
        else
            checker.check_file(input.name, rules, sink);
        return sink;
    }
    try {
        const auto failure = standard_input
                                 ? pagelint::read_script(STDIN_FILENO, text)
                                 : pagelint::read_script(input.name, text);
        if (failure) {
            sink.begin_file(input.name);
            sink.unreadable(*failure);
            return sink;
        }
    } catch (const std::bad_alloc &) {
        sink.begin_file(input.name);
        sink.fatal(pagelint::Fatal::out_of_memory);
        return sink;
    }
    checker.check_text(input.name, text, rules, sink);
    if (keep_lines) sink.keep_lines(text);
    return sink;
}

}  // namespace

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
    const int status = unusable ? kExitUsage : errors ? kExitFailed : kExitOk;
    report.exit_status(status);
    report.finish();
    return status;
}

}  // namespace zal
