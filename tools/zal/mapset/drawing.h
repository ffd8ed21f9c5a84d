// Drawing a map as a picture: the chosen layers cell by cell at a scale,
// objects as marks, and optionally the window of a resized map as a frame
// (which may reach beyond the map; cells there are drawn as a grey checker).
#pragma once

#include "colours.h"
#include "map_layers.h"
#include "tileset.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zal::mapset {

// Cells counted in the map's columns and rows; x and y may be negative.
struct CellWindow {
    int64_t x, y, width, height;
};

struct Mark {
    int32_t x, y;          // cell
    bool leaving = false;  // drawn in the warning colour
};

struct Picture {
    const MapLayers *layers = nullptr;
    bool tiles = true, rooftops = true, lightmaps = true;  // drawn where loaded
    const Tileset *tileset = nullptr;                      // tiles from the tileset instead of colours
    int scale = 1;                                         // pixels per cell, each way
    std::vector<Mark> marks;                               // marks outside the picture are not drawn
    std::optional<CellWindow> frame;
};

struct PixelSize {
    int64_t width, height;
};

// Bounds that keep a picture to some hundreds of megabytes while drawing and
// readable by common PNG readers.
inline constexpr int64_t max_pixels = int64_t{1} << 26;  // 8192 x 8192
inline constexpr int64_t max_side = 1000000;

// The cells drawn: the map and the frame together.
CellWindow picture_cells(const Picture &picture);
PixelSize picture_size(const Picture &picture);
// A message when the picture would be larger than the bounds allow.
std::optional<std::string> refuse_size(const Picture &picture);
// The largest scale from `largest` down to 1 at which the picture keeps
// within the bounds; 1 when none does.
int fitting_scale(Picture picture, int largest);

// Draws the picture row by row from the top, each row width x 3 bytes of
// red, green and blue. The size must have passed refuse_size.
void draw_rows(const Picture &picture, const std::function<void(std::span<const uint8_t>)> &row);

// The old map as a resize would cut it: every layer, the new map's window
// as a frame, and the given marks (the objects, those that would leave the
// map flagged). The size depends on the layers' size alone, so refuse_size
// can be asked with MapLayers{size} before the layers are loaded.
Picture resize_preview(const MapLayers &old_map, CellWindow new_map, std::vector<Mark> marks, int scale);

}  // namespace zal::mapset
