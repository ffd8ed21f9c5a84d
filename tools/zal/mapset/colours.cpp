// Tile colours from a hash of the tile number.
#include "colours.h"

namespace zal::mapset {

Rgb tile_colour(uint16_t tile) {
    if (tile == 0) return {0, 0, 0};
    // A 32-bit integer mix: neighbouring numbers get unrelated colours.
    uint32_t h = tile * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    const auto component = [](uint32_t bits) { return static_cast<uint8_t>(48 + (bits & 0xFF) * 207 / 255); };
    return {component(h), component(h >> 8), component(h >> 16)};
}

}  // namespace zal::mapset
