// The colour scheme of map pictures: a fixed colour per tile number (0
// black), the rooftop tint, the lightmap as brightness, and the marks.
#pragma once

#include <cstdint>

namespace zal::mapset {

struct Rgb {
    uint8_t r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};

// Tile 0 is black; every other number has a colour of its own, stable from
// run to run, with no component below 48 so that none reads as black.
Rgb tile_colour(uint16_t tile);

inline constexpr Rgb no_tiles{160, 160, 160};  // cells when the tiles are not drawn
inline constexpr Rgb roof_tint{255, 40, 40};   // three parts to one of the cell's colour
inline constexpr Rgb object_mark{255, 220, 0};
inline constexpr Rgb leaving_mark{255, 0, 255};  // objects a resize would put outside the map
inline constexpr Rgb frame_line{0, 255, 255};    // the new map's window
inline constexpr Rgb outside_even{40, 40, 40};   // cells beyond the map, in a checker
inline constexpr Rgb outside_odd{72, 72, 72};

inline Rgb with_roof(Rgb c) {
    const auto mix = [](int cell, int tint) { return static_cast<uint8_t>((cell + 3 * tint) / 4); };
    return {mix(c.r, roof_tint.r), mix(c.g, roof_tint.g), mix(c.b, roof_tint.b)};
}

// Light 255 leaves the colour as it is, 0 makes it black.
inline Rgb lit(Rgb c, uint8_t light) {
    const auto scale = [light](uint8_t v) { return static_cast<uint8_t>((v * light + 127) / 255); };
    return {scale(c.r), scale(c.g), scale(c.b)};
}

}  // namespace zal::mapset
