// Loading the grid layers of a checked map set.
#include "map_layers.h"

#include <duvazav_bytes.hpp>

namespace zal::mapset {

namespace {

// Turns a finished report into grids in memory: load_layers takes the size and the file names from
// the report, and load fills one vector for each layer chosen. The vector starts as zeros and
// scan_cells overwrites it in blocks from the front, so a file that ends early leaves zeros at the
// tail. A file that can no longer be opened gives an empty vector instead.
template <typename Cell> std::vector<Cell> load(const std::string &name, int64_t first, int64_t cells) {
    std::vector<Cell> layer(static_cast<size_t>(cells), 0);
    const auto stream = open_map_file(name);
    if (!stream) return {};
    scan_cells(stream->get(), first, cells, sizeof(Cell), [&](int64_t at, std::span<const uint8_t> raw) {
        const auto into = std::span(layer).subspan(static_cast<size_t>(at));
        for (size_t i = 0; i < raw.size() / sizeof(Cell); ++i) {
            // Two-byte cells are stored low byte first: the bytes 34 12 become 0x1234 on any host.
            if constexpr (sizeof(Cell) == 2)
                into[i] = duvazav::load_little<Cell>(&raw[2 * i]);
            else
                into[i] = raw[i];
        }
    });
    return layer;
}

}  // namespace

MapLayers load_layers(const MapReport &report, LayerChoice choice) {
    MapLayers layers;
    if (!report.size) return layers;
    layers.size = *report.size;
    const int64_t cells = layers.size.cells();
    if (choice.tiles && report.tiles.readable)
        layers.tiles = load<uint16_t>(report.files.tiles, maps::tile_grid_start, cells);
    if (choice.rooftops && report.rooftops.readable)
        layers.rooftops = load<uint8_t>(report.files.rooftops, ZAL_SIGNATURE_SIZE, cells);
    if (choice.lightmaps && report.lightmaps.readable)
        layers.lightmaps = load<uint8_t>(report.files.lightmaps, ZAL_SIGNATURE_SIZE, cells);
    return layers;
}

}  // namespace zal::mapset
