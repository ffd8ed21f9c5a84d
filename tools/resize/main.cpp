// resize: makes a resized copy of a map. Loads and checks the old tile grid,
// asks for the new size, the offsets and the new base name, then runs the
// four passes: tile grid, rooftops, objects and lightmaps. All four old files
// are opened and checked before the first output is written, and the outputs
// take the place of the new map set's files only when all four are complete.
#include "console_input.h"
#include "dialogue.h"
#include "grid_pass.h"
#include "interrupts.h"
#include "layer_file.h"
#include "map_file.h"
#include "names.h"
#include "objects_pass.h"
#include "recovery.h"
#include "safe_output.h"
#include "set_lock.h"
#include "set_switch.h"
#include "stop.h"

#include <zal_maps.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>

namespace {

// The new header carries the old one's kept words and trailing block.
WORLD new_header(const WORLD &old, MapSize size) {
    WORLD header{};
    header.version = ZAL_MAP_VERSION;
    header.width = size.width;
    header.height = size.height;
    std::ranges::copy(old.kept, std::begin(header.kept));
    std::ranges::copy(old.trailing, std::begin(header.trailing));
    return header;
}

// The old files of passes 2 to 4, all opened and checked before the first
// output is written. An old file that is open goes on reading as it was when
// an output takes its name.
struct Preloaded {
    std::optional<OldLayer> rooftops;
    std::optional<ObjectsFile> objects;
    std::optional<OldLayer> lightmaps;
};

Preloaded preload(const std::string &in, MapSize size, const std::string &out) {
    Preloaded inputs;
    inputs.rooftops = open_layer(rooftops, in + rooftops.extension, size);
    inputs.objects.emplace(in + ".mz1");
    if (inputs.objects->wrong_magic()) RejectWad(inputs.objects->magic(), (out + ".mz1").c_str());
    inputs.lightmaps = open_layer(lightmaps, in + lightmaps.extension, size);
    return inputs;
}

void say_waiting(const std::string &folder) {
    std::fprintf(stderr, "Waiting for another run writing to the folder '%s'...\n", folder.c_str());
}

// Finishes or undoes what a killed run left of that map set; the caller holds
// its lock.
void recover(const std::string &base) {
    const Recovery r = recover_map_set(base);
    const std::string line = recovery_line(base, r);
    if (!r.failure.empty()) stop_on_error("%s", line.c_str());
    std::fputs(line.c_str(), stderr);
}

}  // namespace

int main(int argc, char **argv) {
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
    const OldMap old = load_map(in + ".map");
    const MapSize old_size = old.tiles.size;
    std::printf("Map loaded.\n\n\nThe map is currently %dx%d, and uses %uKB of memory.\n", old_size.width,
                old_size.height, memory_kb(old_size));

    ConsoleInput console(stdin);
    NewMap map;
    map.size = ask_size(console, old_size);
    map.header = new_header(old.header, map.size);
    const Offsets at = ask_offsets(console);
    const std::string out = ask_output_base(console);

    const SetLock lock(out, say_waiting);
    recover(out);
    Preloaded inputs = preload(in, old_size, out);
    SafeOutput::hold_moves();
    tile_pass(old.tiles, map, at, out + ".map");
    layer_pass(rooftops, in + rooftops.extension, std::move(inputs.rooftops), old_size, map.size, at,
               out + rooftops.extension);
    objects_pass(in + ".mz1", std::move(inputs.objects), at, out + ".mz1");
    layer_pass(lightmaps, in + lightmaps.extension, std::move(inputs.lightmaps), old_size, map.size, at,
               out + lightmaps.extension);
    switch_map_set(out);
    std::fputs("All done!\n", stdout);
    return 0;
}
