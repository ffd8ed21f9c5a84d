// zal resize BASE --size WxH [--offset X,Y] --output NEW [--dry-run] [--force]
// [--allow-damaged] [--preview FILE.png [--scale N]]: the resize of the
// dialogue from options, through the same plan and run, for batch work; old
// files that hold less than they should are refused unless allowed, and the
// preview is drawn from the plan before anything is written. No prompt;
// progress lines go to standard error when it is a terminal, and a failed
// run's one line goes there too; the summary and the objects that leave the
// map go to standard output.
#include "commands.h"

#include "front_lines.h"
#include "option_numbers.h"
#include "recovery_errors.h"
#include "resize_preview.h"

#include <resize/interrupts.h>
#include <resize/map_file.h>
#include <resize/names.h>
#include <resize/old_files.h>
#include <resize/recovery.h>
#include <resize/resize_plan.h>
#include <resize/set_lock.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace zal {
namespace {

// Parses the options of a resize, checks them, plans the run and carries it out or only describes
// it. add_resize binds the options to these fields, and run_resize reads them once parsing is
// done. It goes from the cheap checks of the options to the recovery, the loading of the old
// files, the plan, the refusals that need the plan, the preview and last the execution. Each step
// that fails returns an exit status at once, so a later step can count on the earlier ones.
struct Options {
    std::string base, size, offset = "0,0", output, preview;
    int scale = 0;  // the preview's; 0: the largest of 8 down to 1 that fits
    bool dry_run = false, force = false, allow_damaged = false;
};

// For what the caller can put right by other options; it gives kExitUsage, where run_failed gives
// kExitFailed.
int usage_error(const std::string &message) {
    std::fprintf(stderr, "zal: error: %s\n", message.c_str());
    return kExitUsage;
}

// A failure of the resize core, in one line naming its file.
int run_failed(const resize::ResizeError &e) {
    std::fprintf(stderr, "zal: error: %s: %s\n", e.file.c_str(), e.detail.c_str());
    return kExitFailed;
}

// Damaged old files refuse the run unless it is allowed, then they are warned of.
bool refuse_damaged(const resize::ResizePlan &plan, bool allowed) {
    // Every damaged file is named before the run is refused, so that one try shows them all.
    for (const resize::DamagedFile &d : plan.damaged)
        std::fprintf(stderr, "zal: %s: '%s' is damaged: %s%s\n", allowed ? "warning" : "error", d.file.c_str(),
                     d.what.c_str(), allowed ? "" : "; --allow-damaged resizes it as it is");
    return !allowed && !plan.damaged.empty();
}

// Reads the plan's moved objects, which a dry run fills through list_objects before it gets here.
// The total counts all of them, but only those outside the new size are listed.
void print_objects(const resize::ResizePlan &plan) {
    std::printf("Objects: %zu, %lld of them outside the new map%s\n", plan.objects_moved.size(),
                static_cast<long long>(plan.outside), plan.outside > 0 ? ":" : ".");
    for (const resize::MovedObject &o : plan.objects_moved) {
        if (resize::inside(o, plan.new_size)) continue;
        std::printf("  object %d: column %d, row %d -> column %d, row %d\n", o.id, o.old_x, o.old_y, o.new_x, o.new_y);
    }
}

void print_plan(const resize::ResizePlan &plan) {
    const resize::MapSize old_size = plan.old.tiles.size;
    std::printf("Old map: '%s', %dx%d\n", plan.input_base.c_str(), old_size.width, old_size.height);
    std::printf("New map: '%s', %dx%d, from old column %d, row %d\n", plan.output_base.c_str(), plan.new_size.width,
                plan.new_size.height, plan.at.x, plan.at.y);
    // The ends are exclusive, so 1 is taken off for print: x_begin 8 and x_end 40 read as columns
    // 8 to 39. An empty range has no last column and gets its own text.
    if (plan.kept.empty())
        std::puts("Kept of the old map: nothing (every cell of the new map is 0)");
    else
        std::printf("Kept of the old map: columns %lld to %lld, rows %lld to %lld\n",
                    static_cast<long long>(plan.kept.x_begin), static_cast<long long>(plan.kept.x_end - 1),
                    static_cast<long long>(plan.kept.y_begin), static_cast<long long>(plan.kept.y_end - 1));
    print_objects(plan);
}

// The journals a run would recover before it works, said by a dry run,
// which stops at them: the run would plan on the files that recovery leaves.
bool say_pending_journals(const std::string &in, const std::string &out) {
    bool any = false;
    for (const std::string *base : {&in, &out}) {
        // When both names are the same set, the second pass would name its journal twice.
        if (base == &out && out == in) break;
        if (const auto pending = resize::pending_journal(*base)) {
            std::fputs(resize::pending_text(*base, *pending).c_str(), stdout);
            any = true;
        }
    }
    return any;
}

int run_resize(const Options &options) {
    resize::catch_interrupts();
    // Both names lose a final .map, so that "maps/village.map" and "maps/village" are the same set
    // in the comparisons and messages below.
    const std::string in = resize::without_map_extension(options.base);
    const std::string out = resize::without_map_extension(options.output);
    const auto size = option_pair(options.size, 'x');
    const auto offset = option_pair(options.offset, ',');
    if (!size) return usage_error("--size wants WIDTHxHEIGHT, such as 64x48; got '" + options.size + "'");
    if (!offset) return usage_error("--offset wants X,Y, such as 8,-4; got '" + options.offset + "'");
    // The request holds only the output name, so check_request can't judge the input's; it is
    // checked here, before any file name is built from it.
    if (!resize::base_length_fits(in)) return usage_error("the base name '" + in + "' is too long");
    const resize::ResizeRequest request{{size->first, size->second}, {offset->first, offset->second}, out};
    switch (resize::check_request(request)) {
        case resize::PlanError::unusable_size:
            return usage_error("a map must be at least 1x1 and hold at most " + std::to_string(resize::max_cells) +
                               " cells");
        case resize::PlanError::base_too_long: return usage_error("the output base name '" + out + "' is too long");
        case resize::PlanError::not_a_set:
            return usage_error("--output wants the new map set's base name, such as maps/village-wide; got '" +
                               options.output + "'");
        case resize::PlanError::none: break;
    }
    // Refused before any file is written, in a dry run too, since a dry run also writes the
    // preview.
    if (!options.preview.empty())
        if (const auto refused = refuse_preview_name(in, out, options.preview)) return usage_error(*refused);
    // A dry run must not recover, as that changes files, and a plan made from the files as they
    // stand could differ from that of the real run. It stops with a failure status, so that a
    // script doesn't take it for a finished check.
    if (options.dry_run && say_pending_journals(in, out)) {
        std::puts("Dry run: nothing was written; a run would first recover as above, so its plan is not shown.");
        return kExitFailed;
    }
    // Empty in a dry run, which takes no lock. It is declared at this level so that the output
    // set's lock, once taken, is held until the function returns, past the execution.
    std::optional<resize::SetLock> lock;
    std::optional<resize::ResizePlan> plan;
    if (!options.dry_run) {
        const resize::SetLock input_lock(in, resize::say_waiting);
        if (!recover_before_run(in)) return kExitFailed;
    }
    auto old = resize::load_map(in + ".map");
    // load_map gives either the map or an error; returning here is what makes the std::get of the
    // map further down sure to succeed.
    if (const auto *failure = std::get_if<resize::ResizeError>(&old)) return run_failed(*failure);
    resize::OldFiles others = resize::open_old_files(in);
    if (!options.dry_run) {
        lock.emplace(out, resize::say_waiting);
        if (!recover_before_run(out)) return kExitFailed;
    }
    // The map and the other old files are moved into the planning, so old and others must not be
    // read after this; the plan holds what later steps need.
    auto planned = resize::plan_resize(in, std::move(std::get<resize::OldMap>(old)), std::move(others), request);
    if (const auto *failure = std::get_if<resize::ResizeError>(&planned)) return run_failed(*failure);
    plan.emplace(std::move(std::get<resize::ResizePlan>(planned)));
    // Comes before the two checks of --force, because force doesn't lift this refusal.
    if (const auto &shared = plan->shares_input)
        return usage_error("'" + shared->output + "' is the old map's file '" + shared->input +
                           "'; the new map set may share no file with the old one, not even with --force");
    if (plan->replaces_input && !options.force)
        return usage_error("'" + out + "' is the input map set; resizing in place needs --force");
    if (plan->replaces_other && !options.force)
        return usage_error("'" + out + "' would replace an existing map set; give --force to replace it");
    // Placed after the usage errors, so that a run wrong in both ways ends with the usage status.
    // With --allow-damaged it only prints the warnings.
    if (refuse_damaged(*plan, options.allow_damaged)) return kExitFailed;
    // The objects are needed ahead of the execution only by the printed plan and by the preview's
    // marks; other runs skip this.
    if (options.dry_run || !options.preview.empty())
        if (const auto failure = resize::list_objects(*plan)) return run_failed(*failure);
    // Drawn before execute, so that a preview that fails leaves the resize undone.
    if (!options.preview.empty()) {
        if (const auto failed = write_resize_preview(*plan, options.preview, options.scale)) {
            std::fprintf(stderr, "zal: error: %s\n", failed->c_str());
            return kExitFailed;
        }
    }
    // Shared by the dry run and the real one; says nothing when no preview was asked for.
    const auto say_preview = [&] {
        if (!options.preview.empty()) std::printf("Preview of the resize: '%s'\n", options.preview.c_str());
    };
    // The dry run leaves here, ahead of execute, after passing the same refusals as a real run.
    if (options.dry_run) {
        print_plan(*plan);
        say_preview();
        std::puts(options.preview.empty() ? "Dry run: nothing was written."
                                          : "Dry run: nothing but the preview was written.");
        return kExitOk;
    }
    // Progress lines are dropped when standard error goes to a file or pipe, so that batch logs
    // hold only warnings, errors and recovery lines.
    const bool show_progress = isatty(STDERR_FILENO) != 0;
    const auto progress = [show_progress](const char *line) {
        if (show_progress) std::fputs(line, stderr);
    };
    // The last argument is a callback that is given the plan; nothing is to be done in it here.
    if (const auto failure = resize::execute(*plan, progress, [](const resize::ResizePlan &) {}))
        return run_failed(*failure);
    // The summary is printed only once execute has succeeded, so its presence on standard output
    // means the set was resized.
    std::printf("Resized '%s' to '%s' (%dx%d).\n", in.c_str(), out.c_str(), plan->new_size.width,
                plan->new_size.height);
    print_objects(*plan);
    say_preview();
    return kExitOk;
}

}  // namespace

Command add_resize(CLI::App &zal) {
    // CLI11 keeps references to these fields and fills them when it parses, after this function
    // has returned. The callback below holds a share of the pointer, which keeps them alive until
    // then.
    auto options = std::make_shared<Options>();
    CLI::App *app = zal.add_subcommand("resize", "Resize a map set from options, as the resize dialogue does");
    app->add_option("BASE", options->base, "The old map set (BASE.map, .mz1, .mz2, .mz3; a final .map is dropped)")
        ->required();
    app->add_option("--size", options->size, "The new size, WIDTHxHEIGHT")->required();
    // Kept as text and split in run_resize. With -8,4 the new column 0 is old column -8, so 8
    // columns of border come first, and old row 4 becomes row 0, which cuts rows 0 to 3.
    app->add_option("--offset", options->offset,
                    "The old column and row that become the new top-left corner, X,Y (negative adds a border; "
                    "default 0,0)");
    app->add_option("--output", options->output, "The new map set's base name (a final .map is dropped)")->required();
    app->add_flag("--dry-run", options->dry_run,
                  "Check the four old files and show what the run would do; write nothing");
    app->add_flag("--force", options->force, "Replace an existing map set, or the input itself");
    app->add_flag("--allow-damaged", options->allow_damaged,
                  "Resize old files that hold less than their layout asks for, reading what they lack as 0, "
                  "as resize does");
    // The pointer is kept so that --scale can be tied to this option.
    CLI::Option *preview = app->add_option(
        "--preview", options->preview,
        "Draw the old map as a PNG picture with the new map's frame (cyan) and the objects that would leave "
        "it (magenta) before the run; also with --dry-run");
    // The range starts at 1, which leaves the field's 0 to mean that no scale was given. Without
    // --preview, needs makes --scale a parse error.
    app->add_option("--scale", options->scale, "Pixels per cell of the preview (default 8, less for a large map)")
        ->transform(number_in(1, 256))
        ->needs(preview);
    app->footer("Example: zal resize maps/village --size 64x48 --offset=-8,4 --output maps/village-wide\n"
                "         zal resize maps/village --size 16x12 --offset 4,2 --output maps/village-cut --dry-run "
                "--preview cut.png\n"
                "Exit status: 0 done, 1 the run failed or an old file is damaged (the message names the file;\n"
                "nothing is written then), the preview could not be written (nothing is resized then) or a dry\n"
                "run met a pending journal, 2 a usage error.");
    return {app, [options] { return run_resize(*options); }};
}

}  // namespace zal
