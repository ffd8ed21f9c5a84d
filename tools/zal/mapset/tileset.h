// A tileset image loaded through the engine's iload_bitmap and kept as RGB:
// tile n is the n-th square of tile_size pixels, row by row.
#pragma once

#include "colours.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zal::mapset {

class Tileset {
public:
    Tileset(int width, int height, int tile_size, std::vector<Rgb> pixels);

    int tile_size() const { return tile_size_; }
    int64_t tiles() const { return int64_t{columns_} * rows_; }
    // The pixel at (x, y) of tile n, both below tile_size; n below tiles().
    Rgb pixel(uint16_t n, int x, int y) const {
        const int tx = n % columns_ * tile_size_ + x, ty = n / columns_ * tile_size_ + y;
        return pixels_[static_cast<size_t>(ty) * static_cast<size_t>(width_) + static_cast<size_t>(tx)];
    }

private:
    int width_, tile_size_, columns_, rows_;
    std::vector<Rgb> pixels_;
};

// The image at 32 bits per pixel, transparent pixels black. An error text
// for a file that is missing, has no CEL, PCX or JPEG name, or is smaller
// than one tile; a file the loader rejects ends the run in its panic.
std::variant<Tileset, std::string> load_tileset(const std::string &name, int tile_size);

}  // namespace zal::mapset
