// The read-only inspection of a map set: every check of the four files as a
// value (passed or failed, with what was found), the header's size, the
// layers' value counts and where the objects stand.
#pragma once

#include "layer_stats.h"
#include "map_files.h"

#include <zal_map_set.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zal::mapset {

struct Check {
    std::string file;
    std::string name;  // "opened", "signature", "header", "version", "size", "length", "container",
                       // "objects lump", "records"
    bool passed;
    std::string detail;  // what was found, and on failure what was expected
};

using zal::maps::MapSize;

struct ObjectPlace {
    int32_t id;
    int32_t x;                   // map column
    int32_t y;                   // map row
    std::optional<bool> inside;  // none when the map's size is unknown
};

struct MapReport {
    std::string base;
    MapFiles files;
    std::optional<MapSize> size;  // from a .map with the right signature and version
    std::optional<WORLD> header;  // likewise
    std::vector<Check> checks;
    LayerStats tiles, rooftops, lightmaps;
    std::optional<int32_t> record_count;  // the "OBJECTS " lump's count, when found
    std::vector<ObjectPlace> objects;     // the complete records the file holds
    bool unopenable = false;              // a file could not be opened

    bool passed() const;
};

// Reads the four files of BASE (or BASE.map) and checks them; never ends the
// run. with_stats false skips the value counts of the layers.
MapReport inspect_map(const std::string &base, bool with_stats = true);

}  // namespace zal::mapset
