// resize: makes a resized copy of a map. Loads and checks the old tile grid,
// asks for the new size, the offsets and the new base name, then runs the
// four passes: tile grid, rooftops, objects and lightmaps. All four old files
// are opened before the first question and checked before the first output
// is written, and the outputs take the place of the new map set's files only
// when all four are complete.
#include "console_input.h"
#include "dialogue.h"
#include "front_lines.h"
#include "stop.h"

#include <resize/interrupts.h>
#include <resize/map_file.h>
#include <resize/names.h>
#include <resize/old_files.h>
#include <resize/recovery.h>
#include <resize/resize_plan.h>
#include <resize/set_lock.h>

#include <cstdio>
#include <cstdlib>
#include <variant>

namespace resize {
namespace {

// Finishes or undoes what a killed run left of that map set; the caller holds
// its lock.
void recover(const std::string &base) {
    const Recovery r = recover_map_set(base);
    std::fputs(recovery_line(base, r).c_str(), stderr);
    if (r.failed()) std::exit(1);
}

// One line on standard error, after the objects pass, when objects leave the map.
void report_outside(const ResizePlan &plan) {
    if (plan.outside == 0) return;
    std::fprintf(stderr, "%lld of %zu objects lie outside the new map; 'zal map info %s' lists them.\n",
                 static_cast<long long>(plan.outside), plan.objects_moved.size(), plan.output_base.c_str());
}

// A new map may not share a file with the old one unless it is the old one.
void refuse_shared(const ResizePlan &plan) {
    if (plan.shares_input)
        stop("The file '%s' of the new map is the file '%s' of the old one: the map was not resized.\n",
             plan.shares_input->output.c_str(), plan.shares_input->input.c_str());
}

// One line on standard error for each old file that holds less than it should.
void warn_damaged(const ResizePlan &plan) {
    for (const DamagedFile &d : plan.damaged)
        std::fprintf(stderr, "Warning: the old file '%s' is damaged: %s; it is resized as it is.\n", d.file.c_str(),
                     d.what.c_str());
}

int run(int argc, char **argv) {
    std::fputs("Zal Map Resizer 1.2\n===================\n\n", stdout);
    if (argc < 2) {
        std::fputs("resize <mapfile>\n", stdout);
        return 1;
    }
    catch_interrupts();
    const std::string in = input_base_name(argv[1]);
    {
        const SetLock lock(in, say_waiting);
        recover(in);
    }
    auto loaded = load_map(in + ".map");
    if (const auto *failure = std::get_if<ResizeError>(&loaded)) stop(*failure);
    OldMap old = std::move(std::get<OldMap>(loaded));
    OldFiles others = open_old_files(in);
    const MapSize old_size = old.tiles.size;
    std::printf("Map loaded.\n\n\nThe map is currently %dx%d, and uses %uKB of memory.\n", old_size.width,
                old_size.height, memory_kb(old_size));

    ConsoleInput console(stdin);
    ResizeRequest request;
    request.size = ask_size(console, old_size);
    request.at = ask_offsets(console);
    request.output_base = ask_output_base(console);

    const SetLock lock(request.output_base, say_waiting);
    recover(request.output_base);
    auto planned = plan_resize(in, std::move(old), std::move(others), request);
    if (const auto *failure = std::get_if<ResizeError>(&planned)) stop(*failure, request.output_base);
    ResizePlan &plan = std::get<ResizePlan>(planned);
    refuse_shared(plan);
    warn_damaged(plan);
    const auto print = [](const char *line) { std::fputs(line, stdout); };
    if (const auto failure = execute(plan, print, report_outside)) stop(*failure, request.output_base);
    std::fputs("All done!\n", stdout);
    return 0;
}

}  // namespace
}  // namespace resize

int main(int argc, char **argv) { return resize::run(argc, argv); }
