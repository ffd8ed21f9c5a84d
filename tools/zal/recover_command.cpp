// zal recover BASE: finishes or undoes what an interrupted resize left of a
// map set, the same recovery that resize makes before it works on a set;
// with --discard, drops a journal that can't be finished and leaves the
// files as they are.
#include "commands.h"

#include "front_lines.h"
#include "recovery_errors.h"

#include <resize/recovery.h>
#include <resize/set_lock.h>

#include <cstdio>
#include <memory>
#include <string>

namespace zal {

namespace {

struct Options {
    std::string base;
    bool discard = false;
};

}  // namespace

Command add_recover(CLI::App &zal) {
    auto options = std::make_shared<Options>();
    CLI::App *app = zal.add_subcommand(
        "recover", "Finish or undo an interrupted resize of a map set, so that it is wholly old or wholly new");
    app->add_option("BASE", options->base,
                    "The map set's base name (its files are BASE.map, BASE.mz1, BASE.mz2, BASE.mz3)")
        ->required();
    app->add_flag("--discard", options->discard,
                  "Remove the journal BASE.mzj and the set's temporaries without finishing the moves, leaving the "
                  "files as they are (for a journal that does not match the files any more)");
    app->footer("A journal is finished only when every file is the one the interrupted run replaced or the one it\n"
                "wrote; otherwise nothing is changed and each file that differs is named.\n"
                "Exit status: 0 recovered, nothing to recover or discarded; 1 the recovery failed.\n"
                "Example: zal recover maps/village");
    return {app, [options] {
                const std::string &base = options->base;
                const resize::SetLock lock(base, resize::say_waiting);
                const resize::Recovery r =
                    options->discard ? resize::discard_journal(base) : resize::recover_map_set(base);
                if (r.failed()) {
                    std::fputs(recovery_errors(base, r).c_str(), stderr);
                    return kExitFailed;
                }
                std::string line = options->discard ? resize::discard_line(base, r) : resize::recovery_line(base, r);
                if (line.empty()) line = "Nothing to recover for the map set '" + base + "'.\n";
                std::fputs(line.c_str(), stdout);
                if (!r.unchecked.empty())
                    std::fprintf(stderr, "zal: warning: the map set '%s' fails a check of 'zal map info' (%s)\n",
                                 base.c_str(), r.unchecked.c_str());
                return kExitOk;
            }};
}

}  // namespace zal
