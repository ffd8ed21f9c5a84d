// Value counts of a grid layer.
#include "layer_stats.h"

#include <duvazav_bytes.hpp>

namespace zal::mapset {

// Counts cells by value: one slot for each possible value, filled by add over any number of blocks
// and turned into totals and a value list by finish.
LayerCounter::LayerCounter(int cell_bytes) : cell_bytes_(cell_bytes), histogram_(cell_bytes == 2 ? 65536 : 256, 0) {}

void LayerCounter::add(std::span<const uint8_t> raw) {
    if (cell_bytes_ == 1) {
        for (uint8_t v : raw) ++histogram_[v];
        return;
    }
    // Bytes 05 01 count as value 261. An odd last byte is not carried over, so blocks have to hold
    // whole cells.
    for (size_t i = 0; i + 1 < raw.size(); i += 2) ++histogram_[duvazav::load_little<uint16_t>(&raw[i])];
}

void LayerCounter::finish(LayerStats &stats) const {
    stats.read = stats.nonzero = 0;
    stats.values.clear();
    // Walking the slots upwards is what puts the values in increasing order.
    for (size_t v = 0; v < histogram_.size(); ++v) {
        if (histogram_[v] == 0) continue;
        stats.values.push_back({static_cast<uint32_t>(v), histogram_[v]});
        stats.read += histogram_[v];
        if (v != 0) stats.nonzero += histogram_[v];
    }
}

}  // namespace zal::mapset
