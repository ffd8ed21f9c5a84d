// zal check: the script checker for writers' editors and CI. Options become
// a rule set and a report; check_run.h does the rest.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "commands.h"
#include "check_inputs.h"
#include "check_run.h"
#include "gnu_report.h"
#include "json_report.h"
#include "option_numbers.h"
#include "sarif_report.h"
#include "script_source.h"

namespace zal {

namespace {

// add_check binds these fields to the command line by reference, so the parser writes straight
// into them and the initial values here are the defaults.
struct CheckOptions {
    std::vector<std::string> inputs;
    std::vector<std::string> warnings;  // -W NAME, -W no-NAME, in order
    bool werror = false;
    std::string format = "text";
    std::string colour = "auto";
    std::string glob = "*.txt";
    std::string stdin_name = "<stdin>";
    bool no_follow = false;
    unsigned jobs = 0;  // 0: one a core
};

// Joins the ids with commas for the help footer and for the message about a bad -W. Legacy rules
// are left out because warning_of refuses them too; the two must agree, or the help would offer
// names that are then rejected.
std::string warning_names() {
    std::string names;
    for (const pagelint::RuleInfo &rule : pagelint::rules())
        if (!rule.legacy) names += (names.empty() ? "" : ", ") + std::string(rule.id);
    return names;
}

// The warning a -W value names, with whether it turns it off.
std::optional<std::pair<pagelint::Rule, bool>> warning_of(std::string_view option) {
    // "no-" is stripped before the lookup, so "no-NAME" looks up "NAME" and gives off = true. A
    // rule id that itself began with "no-" could not be turned on this way.
    const bool off = option.starts_with("no-");
    const auto rule = pagelint::rule_named(off ? option.substr(3) : option);
    if (!rule || pagelint::info(*rule).legacy) return std::nullopt;
    return std::pair{*rule, off};
}

// Starts from the standard set and applies the -W values in the order given, so for a rule named
// twice the last value is applied last.
pagelint::RuleSet rule_set(const CheckOptions &options) {
    pagelint::RuleSet rules = pagelint::RuleSet::standard();
    for (const std::string &option : options.warnings) {
        // The dereference relies on the validator that add_check puts on -W, which has already run
        // each value through warning_of. Values from anywhere else would have to be checked first.
        const auto [rule, off] = *warning_of(option);
        rules.enable(rule, !off);
    }
    if (options.werror) rules.warnings_as_errors();
    return rules;
}

int run_check(const CheckOptions &options) {
    const pagelint::RuleSet rules = rule_set(options);
    const std::vector<CheckInput> inputs =
        expand_inputs(options.inputs, options.glob, options.stdin_name, !options.no_follow);
    std::unique_ptr<Report> report;
    // The report and the write check at the end share this one stream, so the check covers
    // whichever format was chosen.
    std::FILE *const out = options.format == "text" ? stderr : stdout;
    if (options.format == "json") {
        report = std::make_unique<JsonReport>(out);
    } else if (options.format == "sarif") {
        // With an error code, current_path returns an empty path instead of throwing. The base
        // handed on ends in one slash: "/src" becomes "/src/", "/" stays as it is, and an empty
        // path becomes "/".
        std::error_code ignored;
        const std::string base = std::filesystem::current_path(ignored).string();
        report = std::make_unique<SarifReport>(out, rules, base.ends_with('/') ? base : base + "/");
    } else {
        report = std::make_unique<GnuReport>(out, use_colour(options.colour, out));
    }
    // hardware_concurrency may return 0 when the core count is unknown; the maximum keeps at least
    // one worker.
    const unsigned jobs = options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    const int status = check_all(inputs, rules, jobs, *report);
    // A report cut short (a full disk, a closed standard error) must not
    // pass for a clean run. The line below is lost too when the text report
    // was, but the status is not. The reports' writes are this thread's
    // last calls, so errno is theirs.
    const bool flushed = std::fflush(out) == 0;
    // Saved at once, since later library calls may change errno.
    const int error = errno;
    // The stream's error flag stays set after an earlier failed write, so a loss is noticed even
    // when this last flush has nothing left to write.
    if (!flushed || std::ferror(out)) {
        // With errno at 0, strerror would describe success, so a plain phrase stands in.
        std::fprintf(stderr, "zal check: error: cannot write the report: %s\n",
                     error != 0 ? std::strerror(error) : "a write failed");
        // Replaces whatever status the check gave, even 1 for errors found, as the reader may not
        // have seen them all.
        return kExitUsage;
    }
    return status;
}

}  // namespace

Command add_check(CLI::App &zal) {
    CLI::App *check = zal.add_subcommand("check", "Check conversation scripts for broken pages and links");
    check->footer(
        "Exit status: 0 without errors, 1 with errors (or warnings under --werror), 2 for a usage error, an\n"
        "input that cannot be read (such as a file that changed while it was checked) or a report that cannot\n"
        "be written whole. A stream (standard input, a pipe, a FIFO, a device) of more than 1 MB is held in an\n"
        "unlinked temporary file in $TMPDIR (or /tmp); one of more than " +
        std::to_string(stream_limit >> 30) + " GiB is not checked. Warnings: " + warning_names() + ".");
    // Shared because the options must outlive this function: the parser fills them later and the
    // returned action reads them after that. The action's copy of the pointer keeps them alive.
    auto options = std::make_shared<CheckOptions>();
    check->add_option("inputs", options->inputs, "Scripts, folders to search for --glob, or - for standard input")
        ->required();
    // Without allow_extra_args(false) an option bound to a vector would go on taking words, and
    // "-W NAME a.txt" would swallow the script's name. Repeated -W options still add up in the
    // vector.
    check->add_option("-W", options->warnings, "Turn warning NAME on (-W NAME) or off (-W no-NAME)")
        ->type_name("[no-]NAME")
        ->allow_extra_args(false)
        ->check(CLI::Validator(
            [](const std::string &value) {
                // For a CLI11 validator an empty string means the value is accepted; other text is
                // the error shown.
                return warning_of(value) ? std::string()
                                         : "'" + value + "' names no warning; the warnings are " + warning_names();
            },
            "", "warning"));
    check->add_flag("--werror", options->werror, "Treat warnings as errors");
    // run_check treats every format but json and sarif as text, so a new format needs a branch
    // there as well as a name here.
    check
        ->add_option("--format", options->format,
                     "Report format: text on standard error, json or sarif on standard output")
        ->check(CLI::IsMember({"text", "json", "sarif"}))
        ->capture_default_str();
    check
        ->add_option("--color", options->colour,
                     "Colour the text report: auto (a terminal, TERM not dumb, NO_COLOR unset), always, never")
        ->check(CLI::IsMember({"auto", "always", "never"}))
        ->capture_default_str();
    check->add_option("--glob", options->glob, "Which files of a folder to check, searched recursively through links")
        ->capture_default_str();
    check->add_flag("--no-follow", options->no_follow,
                    "In folders, pass over links to folders and links that lead nowhere");
    check->add_option("--stdin-name", options->stdin_name, "The name reports give standard input")
        ->capture_default_str();
    // Leaving the option out keeps the field at 0, which run_check turns into the core count.
    check->add_option("-j,--jobs", options->jobs, "Check N files at once (default: one a core)")
        ->type_name("N")
        ->transform(number_in(1u, 1024u));
    // These two kinds of exception end in a message and status 2, so they are not mistaken for
    // status 1, which means errors in the scripts.
    return {check, [options] {
                try {
                    return run_check(*options);
                } catch (const std::bad_alloc &) {
                    std::fputs("zal check: error: out of memory\n", stderr);
                    return kExitUsage;
                } catch (const std::system_error &e) {
                    std::fprintf(stderr, "zal check: error: %s\n", e.what());
                    return kExitUsage;
                }
            }};
}

}  // namespace zal
