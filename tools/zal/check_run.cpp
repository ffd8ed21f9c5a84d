// Workers read one input each whole (the text is kept for the columns of
// the SARIF report) and check it into a recording; the main thread
// replays the recordings in order, within the window of ordered_work.h.
#include "check_run.h"

#include <new>

#include "commands.h"
#include "ordered_work.h"
#include "recording_sink.h"
#include "script_reader.h"

namespace zal {

namespace {

RecordingSink check_one(const CheckInput &input, const pagelint::RuleSet &rules) {
    RecordingSink sink;
    if (input.source == CheckInput::Source::unusable) {
        sink.begin_file(input.name);
        if (input.error != 0)
            sink.unreadable({pagelint::ReadFailure::Kind::cannot_open, input.error});
        else
            sink.unmatched(input.problem);
        return sink;
    }
    std::string text;
    try {
        auto read = read_script(input);
        if (const auto *failure = std::get_if<pagelint::ReadFailure>(&read)) {
            sink.begin_file(input.name);
            sink.unreadable(*failure);
            return sink;
        }
        text = std::move(std::get<std::string>(read));
    } catch (const std::bad_alloc &) {
        sink.begin_file(input.name);
        sink.fatal(pagelint::Fatal::out_of_memory);
        return sink;
    }
    pagelint::check_text(input.name, text, rules, sink);
    sink.keep_text(std::move(text));
    return sink;
}

}  // namespace

int check_all(const std::vector<CheckInput> &inputs, const pagelint::RuleSet &rules, unsigned jobs, Report &report) {
    bool unusable = false;
    bool errors = false;
    run_in_order<RecordingSink>(
        inputs.size(), jobs, [&](std::size_t i) { return check_one(inputs[i], rules); },
        [&](std::size_t, RecordingSink &recording) {
            const RecordingSink::Tally tally = recording.replay(report);
            unusable = unusable || tally.unusable;
            errors = errors || tally.errors > 0;
            return !tally.fatal;
        });
    report.finish();
    if (unusable) return kExitUsage;
    return errors ? kExitFailed : kExitOk;
}

}  // namespace zal
