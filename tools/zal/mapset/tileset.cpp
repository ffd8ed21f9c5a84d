// Tilesets through the engine's image loaders, on Allegro without drivers.
#include "tileset.h"

#include <allegro.h>
#include <zal_loaders.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace zal::mapset {

namespace {

// Decodes an image file into a Tileset: load_tileset checks the file, sets Allegro up, loads the
// bitmap and copies its pixels into a vector that the Tileset then owns. The bitmap itself is
// freed when that call returns. The 32-bit colour depth has to be set before loading, because the
// pixels are taken apart with getr32 and its siblings, which expect it.
void start_allegro() {
    // The initialiser of a static local runs once, even when several threads arrive together, so
    // later calls cost next to nothing.
    static const bool started = [] {
        install_allegro(SYSTEM_NONE, &errno, std::atexit);
        set_color_depth(32);
        zal_bpp = 32;
        zal_transparent = makecol32(0, 0, 0);
        return true;
    }();
    (void)started;
}

struct BitmapDestroyer {
    void operator()(BITMAP *bmp) const { destroy_bitmap(bmp); }
};

}  // namespace

// The divisions drop a partial tile at the right or bottom edge: 100 pixels at a tile size of 32
// give 3 columns, and the last 4 pixels belong to no tile. tile_size must not be 0.
Tileset::Tileset(int width, int height, int tile_size, std::vector<Rgb> pixels)
    : width_(width), tile_size_(tile_size), columns_(width / tile_size), rows_(height / tile_size),
      pixels_(std::move(pixels)) {}

std::variant<Tileset, std::string> load_tileset(const std::string &name, int tile_size) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec) || access(name.c_str(), R_OK) != 0)
        return "cannot open the tileset " + name;
    start_allegro();
    const std::unique_ptr<BITMAP, BitmapDestroyer> image(iload_bitmap(name.c_str()));
    if (!image) return "the tileset " + name + " is not named as a CEL, PCX or JPEG file (.cel, .pcx, .jpg)";
    // Has to come before the Tileset is made, whose constructor divides by tile_size.
    if (tile_size < 1 || image->w < tile_size || image->h < tile_size)
        return "the tileset " + name + " (" + std::to_string(image->w) + " x " + std::to_string(image->h) +
               ") holds no tile of " + std::to_string(tile_size) + " pixels";
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<size_t>(image->w) * static_cast<size_t>(image->h));
    // Row by row from the top, the order in which Tileset::pixel computes its index.
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) {
            const int c = getpixel(image.get(), x, y);
            pixels.push_back(
                {static_cast<uint8_t>(getr32(c)), static_cast<uint8_t>(getg32(c)), static_cast<uint8_t>(getb32(c))});
        }
    return Tileset(image->w, image->h, tile_size, std::move(pixels));
}

}  // namespace zal::mapset
