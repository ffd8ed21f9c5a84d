// The plan of a resize and its execution.
#include <resize/resize_plan.h>

#include "damage.h"
#include "failed.h"
#include "file_steps.h"
#include "safe_output.h"
#include "set_switch.h"

#include <resize/grid_pass.h>
#include <resize/layer_file.h>
#include <resize/names.h>
#include <resize/objects_pass.h>

#include <sys/stat.h>

#include <algorithm>
#include <iterator>

namespace resize {

namespace {

// The new header carries the old one's kept words and trailing block.
WORLD new_header(const WORLD &old, MapSize size) {
    // Zeroed first, so that no member left out below reaches the new file with a stray value.
    WORLD header{};
    header.version = ZAL_MAP_VERSION;
    header.width = size.width;
    header.height = size.height;
    std::ranges::copy(old.kept, std::begin(header.kept));
    std::ranges::copy(old.trailing, std::begin(header.trailing));
    return header;
}

// The part of the old map that survives, in old cells with the ends excluded. From 100x100 to
// 50x50 at (80, -10), x runs from 80 to min(130, 100) = 100 and y from 0 to 40, so 20x40 cells are
// kept.
KeptWindow kept_window(MapSize from, MapSize to, Offsets at) {
    const int64_t x_begin = std::clamp<int64_t>(at.x, 0, from.width);
    const int64_t y_begin = std::clamp<int64_t>(at.y, 0, from.height);
    // Each end is clamped from its own beginning, so a new map wholly beside the old one gives an
    // empty window, not a negative one: at.x = 120 on a width of 100 gives 100 to 100. The sum is
    // made in 64 bits so that it can't overflow.
    return {x_begin, std::clamp<int64_t>(int64_t{at.x} + to.width, x_begin, from.width), y_begin,
            std::clamp<int64_t>(int64_t{at.y} + to.height, y_begin, from.height)};
}

// Which of the output files exist, as old files (the open ones, whatever
// their names lead to now) or as others. Resizing in place is each output
// being the old file of its own kind.
void find_replaced(ResizePlan &plan) {
    // All three optional files must be open by now, since they are dereferenced here.
    const InputFile *const old[] = {&plan.old.tiles.file, &plan.objects->file(), &plan.rooftops->file,
                                    &plan.lightmaps->file};  // in the order of map_extensions
    struct stat input[std::size(old)];
    // A file that can't be examined is compared as zeros instead of uninitialized memory.
    for (size_t i = 0; i < std::size(old); ++i)
        if (fstat(old[i]->fd(), &input[i]) != 0) input[i] = {};
    bool same_set = true;
    for (size_t o = 0; o < std::size(map_extensions); ++o) {
        const std::string name = plan.output_base + map_extensions[o];
        struct stat output;
        if (stat(name.c_str(), &output) != 0) {
            same_set = false;
            continue;
        }
        const auto is = [&](size_t i) { return input[i].st_dev == output.st_dev && input[i].st_ino == output.st_ino; };
        // Index o means the same kind in both lists, so one output that is missing or leads
        // elsewhere settles that this is not a resize in place.
        same_set &= is(o);
        bool is_input = false;
        for (size_t i = 0; i < std::size(old); ++i) {
            if (!is(i)) continue;
            is_input = true;
            // Only the first clash is kept, as the output's name and the old file it leads to.
            if (!plan.shares_input) plan.shares_input = SharedFile{name, plan.input_base + map_extensions[i]};
        }
        if (!is_input) plan.replaces_other = true;
    }
    plan.replaces_input = same_set;
    // In place, each output meets its own old file by design; a clash is left standing only for a
    // partial or crossed overlap, such as a new rooftops name that leads to the old lightmaps.
    if (same_set) plan.shares_input.reset();
}

}  // namespace

bool inside(const MovedObject &o, MapSize size) {
    return o.new_x >= 0 && o.new_x < size.width && o.new_y >= 0 && o.new_y < size.height;
}

PlanError check_request(const ResizeRequest &request) {
    if (!usable(request.size)) return PlanError::unusable_size;
    if (!base_length_fits(request.output_base)) return PlanError::base_too_long;
    if (!names_a_set(request.output_base)) return PlanError::not_a_set;
    return PlanError::none;
}

namespace {

ResizePlan make_plan(const std::string &input_base, OldMap old, OldFiles files, const ResizeRequest &request) {
    // Copied before the old map is moved into the plan; the later steps read plan.old instead.
    const MapSize old_size = old.tiles.size;
    ResizePlan plan(input_base, request.output_base, std::move(old));
    plan.header = new_header(plan.old.header, request.size);
    plan.new_size = request.size;
    plan.at = request.at;
    plan.kept = kept_window(old_size, request.size, request.at);
    plan.rooftops = open_layer(rooftops, files.rooftops.take(), files.rooftops.name, old_size);
    plan.objects.emplace(files.objects.take(), files.objects.name);
    if (plan.objects->wrong_magic()) fail(wrong_wad_magic(files.objects.name, plan.objects->magic()));
    plan.lightmaps = open_layer(lightmaps, files.lightmaps.take(), files.lightmaps.name, old_size);
    plan.has_objects_lump = plan.objects->has_objects_lump();
    find_replaced(plan);
    plan.damaged = find_damage(input_base, plan.old, *plan.rooftops, *plan.objects, *plan.lightmaps);
    return plan;
}

// Keeps the list and its count of objects outside in step; plan.new_size must be set before.
void set_objects(ResizePlan &plan, std::vector<MovedObject> moved) {
    plan.objects_moved = std::move(moved);
    plan.outside =
        std::ranges::count_if(plan.objects_moved, [&](const MovedObject &o) { return !inside(o, plan.new_size); });
}

// Uses the plan up: the passes take its open layers and objects file, so it can run only once. A
// failure in any step leaves through fail, which execute turns back into a returned error.
void run(ResizePlan &plan, const Progress &progress, const std::function<void(const ResizePlan &)> &objects_done) {
    const std::string &in = plan.input_base, &out = plan.output_base;
    const MapSize old_size = plan.old.tiles.size;
    const auto or_fail = [](std::optional<ResizeError> failure) {
        if (failure) fail(std::move(*failure));
    };
    or_fail(tile_pass(plan.old.tiles, {plan.header, plan.new_size}, plan.at, out + ".map", progress));
    or_fail(layer_pass(rooftops, in + rooftops.extension, std::move(plan.rooftops), old_size, plan.new_size, plan.at,
                       out + rooftops.extension, progress));
    auto moved = objects_pass(in + ".mz1", std::move(plan.objects), plan.at, out + ".mz1", progress);
    if (auto *failure = std::get_if<ResizeError>(&moved)) fail(std::move(*failure));
    set_objects(plan, std::move(std::get<std::vector<MovedObject>>(moved)));
    // The list and its count are final here, but the lightmaps and the switch can still fail after
    // this call.
    objects_done(plan);
    or_fail(layer_pass(lightmaps, in + lightmaps.extension, std::move(plan.lightmaps), old_size, plan.new_size, plan.at,
                       out + lightmaps.extension, progress));
    switch_map_set(out);
}

}  // namespace

std::variant<ResizePlan, ResizeError> plan_resize(const std::string &input_base, OldMap old, OldFiles files,
                                                  const ResizeRequest &request) {
    return result_of<ResizePlan>([&] { return make_plan(input_base, std::move(old), std::move(files), request); });
}

// Reads the plan's objects file, so it must come before execute, which gives that file away.
std::optional<ResizeError> list_objects(ResizePlan &plan) {
    return failure_of([&] { set_objects(plan, plan.objects->moved_objects(plan.at)); });
}

std::optional<ResizeError> execute(ResizePlan &plan, const Progress &progress,
                                   const std::function<void(const ResizePlan &)> &objects_done) {
    // Set before the first pass, or its output would move to its name while later ones could still
    // fail.
    SafeOutput::hold_moves();
    std::optional<ResizeError> failure = failure_of([&] { run(plan, progress, objects_done); });
    // A failure after the journal was written finds the held list already emptied by the switch,
    // so this doesn't remove the temporaries that a recovery needs.
    if (failure) SafeOutput::drop_held();
    return failure;
}

}  // namespace resize
