// The grid layers of a map set held in memory for drawing. A layer the file
// lacks is left empty; cells a short file lacks are 0.
#pragma once

#include "map_report.h"

#include <cstdint>
#include <vector>

namespace zal::mapset {

struct MapLayers {
    MapSize size{0, 0};
    std::vector<uint16_t> tiles;     // size.cells() cells, or empty
    std::vector<uint8_t> rooftops;   // likewise
    std::vector<uint8_t> lightmaps;  // likewise
};

struct LayerChoice {
    bool tiles = true;
    bool rooftops = true;
    bool lightmaps = true;
};

// Reads the chosen layers that the report found readable; the report must
// have a size.
MapLayers load_layers(const MapReport &report, LayerChoice choice);

}  // namespace zal::mapset
