// A Tiled map as `zal map export` writes it and `zal map import` reads it:
// the parts of TMX and TMJ that a map set needs, in one form for both, each
// read part with the place it came from for the messages.
#pragma once

#include "layer_cells.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zal::tiled {

struct Property {
    std::string name;
    std::string type;  // "string" or "int"
    std::string value;
};

struct Tileset {
    uint32_t firstgid = 1;
    std::string name;
    uint32_t tilecount = 0;
    uint32_t columns = 0;
    std::string image;  // beside the map
    uint32_t image_width = 0, image_height = 0;
    std::string where;
    std::string file;  // the .tsx or .tsj it was read from; empty when embedded in the map
};

struct TileLayer {
    std::string name;
    int64_t width = 0, height = 0;
    LayerCells cells;  // row by row, with Tiled's flag bits
    std::string where;
};

struct Object {
    int64_t id = 0;
    std::string name;
    double x = 0, y = 0, width = 0, height = 0;
    std::vector<Property> properties;
    std::string where;
};

struct TiledMap {
    std::string orientation = "orthogonal";
    bool infinite = false;
    int64_t width = 0, height = 0;
    int64_t tile_width = 16, tile_height = 16;
    std::vector<Property> properties;
    std::vector<Tileset> tilesets;
    std::vector<TileLayer> layers;
    bool has_objects = false;  // an object layer named "objects"
    std::string objects_where;
    std::vector<Object> objects;
    std::string where;  // the map element, or the file
};

// Tiled's flags in the high bits of a tile number: flipped each way, turned,
// and the hexagonal turn.
inline constexpr uint32_t flag_bits = 0xF0000000u;

const Property *find(const std::vector<Property> &properties, const std::string &name);

// Files that go with a map: the message names the file.
struct Refusal {
    std::string message;  // "FILE[:LINE]: what"
};

}  // namespace zal::tiled
