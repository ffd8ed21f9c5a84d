// What a grid layer holds: how many cells were read, how many are not 0,
// and how many cells have each value.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zal::mapset {

struct ValueCount {
    uint32_t value;
    int64_t cells;
};

struct LayerStats {
    std::string layer;      // "tiles", "rooftops", "lightmaps"
    bool readable = false;  // opened with the right signature (and header, for tiles)
    int64_t cells = 0;      // cells the map's size gives the layer
    int64_t read = 0;       // cells the file held
    int64_t nonzero = 0;
    std::vector<ValueCount> values;  // each value found, in increasing order
};

// Counts the cells of one layer block by block.
class LayerCounter {
public:
    // cell_bytes: 2 for the tile grid (little-endian), 1 for the byte layers.
    explicit LayerCounter(int cell_bytes);
    void add(std::span<const uint8_t> raw);
    // Fills read, nonzero and values.
    void finish(LayerStats &stats) const;

private:
    int cell_bytes_;
    std::vector<int64_t> histogram_;
};

}  // namespace zal::mapset
