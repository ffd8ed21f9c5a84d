// Tileset pictures drawn row by row, each tile one colour.
#include "tileset_images.h"

#include "colours.h"
#include "png_file.h"

#include <vector>

namespace zal::tiled {

namespace {

mapset::Rgb colour(const std::string &tileset, uint32_t value) {
    if (tileset == "tiles") return mapset::tile_colour(static_cast<uint16_t>(value));
    const auto v = static_cast<uint8_t>(value);
    if (tileset == "roofs") return mapset::lit(mapset::roof_tint, v);
    return mapset::lit({255, 255, 255}, v);
}

}  // namespace

std::optional<std::string> write_tileset_image(const Tileset &tileset, int tile_size, const std::string &path,
                                               const mapset::Tileset *game) {
    mapset::PngFile png(path, tileset.image_width, tileset.image_height);
    std::vector<uint8_t> row(size_t{tileset.image_width} * 3);
    // A generated tile is one colour: it is worked out once a row of it.
    uint32_t coloured = UINT32_MAX;
    mapset::Rgb generated{0, 0, 0};
    for (uint32_t y = 0; y < tileset.image_height; ++y) {
        // Generated tiles' rows repeat down each tile: some 10% of an export.
        if (!game && y % static_cast<uint32_t>(tile_size) != 0) {
            png.row(row);
            continue;
        }
        for (uint32_t x = 0; x < tileset.image_width; ++x) {
            const uint32_t tile =
                y / static_cast<uint32_t>(tile_size) * tileset.columns + x / static_cast<uint32_t>(tile_size);
            mapset::Rgb c{0, 0, 0};
            if (game && tile < game->tiles()) {
                c = game->pixel(static_cast<uint16_t>(tile), static_cast<int>(x % static_cast<uint32_t>(tile_size)),
                                static_cast<int>(y % static_cast<uint32_t>(tile_size)));
            } else if (tile < tileset.tilecount) {
                if (tile != coloured) generated = colour(tileset.name, coloured = tile);
                c = generated;
            }
            row[3 * x] = c.r;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.b;
        }
        png.row(row);
    }
    return png.finish();
}

}  // namespace zal::tiled
