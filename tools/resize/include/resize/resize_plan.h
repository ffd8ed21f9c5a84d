// The resize core shared by the dialogue (resize) and the options (zal
// resize): a request is checked, planned with every old file opened and
// checked, and executed, the four passes and the switch of the new set. The
// core prints nothing of its own and never ends the run: the front ends get
// the progress lines, the plan and each failure as a value (resize_error.h),
// and show them as they must.
#pragma once

#include <resize/map_file.h>
#include <resize/map_size.h>
#include <resize/objects_file.h>
#include <resize/old_files.h>
#include <resize/progress.h>
#include <resize/resize_error.h>

#include <zal_maps.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace resize {

struct ResizeRequest {
    MapSize size{};
    Offsets at{};
    std::string output_base;
};

enum class PlanError {
    none,
    unusable_size,  // not 1x1 to max_cells
    base_too_long,  // no room for the extensions
    not_a_set,      // the output base names a folder, or nothing
};

// The checks of a request that need no file.
PlanError check_request(const ResizeRequest &request);

// The old cells [x_begin, x_end) x [y_begin, y_end) that the new map keeps;
// empty when x_begin == x_end or y_begin == y_end.
struct KeptWindow {
    int64_t x_begin, x_end, y_begin, y_end;
    bool empty() const { return x_begin >= x_end || y_begin >= y_end; }
};

// An old file that holds less than its layout asks for (a tile grid file
// cut short, a lump that runs past the end of its file): a run reads what
// it lacks as 0.
struct DamagedFile {
    std::string file;
    std::string what;  // what is wrong with it, for messages
};

// An output file that is one of the old files, the two sets being others.
struct SharedFile {
    std::string output, input;
};

struct ResizePlan {
    ResizePlan(std::string in, std::string out, OldMap map)
        : input_base(std::move(in)), output_base(std::move(out)), old(std::move(map)) {}

    std::string input_base, output_base;
    OldMap old;
    WORLD header{};  // the new map's
    MapSize new_size{};
    Offsets at{};
    KeptWindow kept{};
    bool replaces_input = false;             // each output is the old file of its kind: the same set
    bool replaces_other = false;             // an output file exists and is not one of them
    std::optional<SharedFile> shares_input;  // the first output that is an old file of another kind or set
    std::vector<DamagedFile> damaged;
    // The other three old files, open and checked.
    std::optional<OldLayer> rooftops, lightmaps;
    std::optional<ObjectsFile> objects;
    bool has_objects_lump = false;
    // Every complete record, and how many of them leave the new map: filled
    // by list_objects before the run, and by the objects pass of a run.
    std::vector<MovedObject> objects_moved;
    int64_t outside = 0;
};

// Whether the object lies inside a map of that size after the move.
bool inside(const MovedObject &o, MapSize size);

// Checks the rooftops, objects and lightmaps, opened with the tile grid,
// before anything is written; fails on a file missing or wrong, as the
// passes would. Finds the damaged old files and the outputs that are old
// files, for the front ends to refuse or warn of.
std::variant<ResizePlan, ResizeError> plan_resize(const std::string &input_base, OldMap old, OldFiles files,
                                                  const ResizeRequest &request);

// Reads where the objects go, for a plan shown before the run (or without
// one). A run finds them in its objects pass without a reading of its own,
// which for a large objects file is a good part of the run's time.
[[nodiscard]] std::optional<ResizeError> list_objects(ResizePlan &plan);

// The four passes and the switch of the new set; `objects_done` is called
// after the objects pass, with the plan's objects filled. A failure before
// the switch leaves the old files and no new one; one in the switch leaves
// its journal for a recovery (set_switch.h).
[[nodiscard]] std::optional<ResizeError> execute(ResizePlan &plan, const Progress &progress,
                                                 const std::function<void(const ResizePlan &)> &objects_done);

}  // namespace resize
