// A map set as a Tiled map: the three layers as tile numbers of one tileset
// each, the objects at their cells with their whole records, and the rest of
// the files in map properties (set_properties.h).
#include "set_image.h"

#include "base64.h"
#include "set_properties.h"
#include "tileset_layout.h"

#include <duvazav_bytes.hpp>
#include <zal_map_set.hpp>

#include <algorithm>
#include <cstdio>

namespace zal::tiled {

namespace {

// Turns a set that read_set has accepted into a TiledMap. Neither at(), which reads a
// little-endian value at a byte offset, nor the code calling it checks bounds, so a set made
// elsewhere must keep the same rules. The three layers share one range of tile numbers, split
// according to the largest tile in use. Bytes that are neither cells nor object entries go into
// the map's properties as text.
template <typename T> T at(const std::string &bytes, size_t offset) {
    return duvazav::load_little<T>(reinterpret_cast<const uint8_t *>(bytes.data() + offset));
}

// Zeros fill the text up to eight digits, so 0x1A becomes 0000001A; the ninth char holds the
// terminator.
std::string hex_word(uint32_t v) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

// The last row of the picture may be partly empty: 10 tiles give 4 columns and 3 rows, which at a
// tile size of 16 is 64 by 48 pixels.
Tileset tileset(const char *name, uint32_t firstgid, uint32_t count, int tile_size, const std::string &image) {
    const TilesetLayout layout = tileset_layout(count);
    return {firstgid,
            name,
            count,
            layout.columns,
            image,
            layout.columns * static_cast<uint32_t>(tile_size),
            layout.rows * static_cast<uint32_t>(tile_size),
            "",
            ""};
}

}  // namespace

TiledMap to_tiled(const SetImage &set, int tile_size, const std::string (&images)[3]) {
    TiledMap map;
    const maps::MapHead map_head = set.head();
    map.width = map_head.header.width;
    map.height = map_head.header.height;
    map.tile_width = map.tile_height = tile_size;
    const auto cells = static_cast<size_t>(map.width * map.height);

    // The layers are views of the set's cells, which outlive the map.
    const auto *grid = reinterpret_cast<const uint8_t *>(set.tiles.data()) + ZAL_SIGNATURE_SIZE + ZAL_WORLD_RECORD_SIZE;
    uint16_t largest = 0;
    for (size_t i = 0; i < cells; ++i)
        largest = std::max(largest, at<uint16_t>(set.tiles, ZAL_SIGNATURE_SIZE + ZAL_WORLD_RECORD_SIZE + 2 * i));
    // Tiles count from 0, hence the one added. With a largest tile of 99 the tiles take numbers 1
    // to 100, the roofs 101 to 356 and the light 357 to 612.
    const uint32_t tile_count = uint32_t{largest} + 1;
    const auto n = static_cast<int64_t>(cells);
    // Two bytes a cell, numbered from 1, which has to equal the firstgid of the "tiles" tileset
    // below.
    map.layers.push_back({"tiles", map.width, map.height, LayerCells::view(grid, n, 2, 1, false), ""});
    // Value 0 of the byte layers is an empty cell, so that Tiled's eraser writes it.
    const uint32_t roofs_first = tile_count + 1, light_first = roofs_first + 256;
    const auto byte_layer = [&](const char *name, const std::string &bytes, uint32_t first) {
        const auto *values = reinterpret_cast<const uint8_t *>(bytes.data()) + ZAL_SIGNATURE_SIZE;
        return TileLayer{name, map.width, map.height, LayerCells::view(values, n, 1, first, true), ""};
    };
    map.layers.push_back(byte_layer("roofs", set.rooftops, roofs_first));
    map.layers.push_back(byte_layer("light", set.lightmaps, light_first));
    // Each firstgid repeats the number its layer was made with; if they differ, cells point into
    // the wrong tileset.
    map.tilesets = {tileset("tiles", 1, tile_count, tile_size, images[0]),
                    tileset("roofs", roofs_first, 256, tile_size, images[1]),
                    tileset("light", light_first, 256, tile_size, images[2])};

    const maps::ImageBytes image({reinterpret_cast<const uint8_t *>(set.objects.data()), set.objects.size()});
    const maps::ObjectsLump lump = maps::read_objects_lump(image);
    const auto count = static_cast<size_t>(*lump.count);
    // The lump begins with the count at head and a word at head + 4, and the records follow from
    // first.
    const auto head = static_cast<size_t>(lump.lookup.position);
    const auto first = static_cast<size_t>(lump.first());
    // Where the last record stops and the kept tail begins: 3 records of 252 bytes from 1000 end
    // at 1756. With no records it equals first.
    const size_t end = first + count * ZAL_OBJECT_ENTRY_SIZE;
    map.has_objects = true;
    for (size_t i = 0; i < count; ++i) {
        const size_t record = first + i * ZAL_OBJECT_ENTRY_SIZE;
        const auto id = at<int32_t>(set.objects, record + 160);
        Object o;
        // Numbered by position from 1, as several records may carry the same object_id while these
        // ids stay distinct.
        o.id = static_cast<int64_t>(i) + 1;
        o.name = std::to_string(id);
        // Records hold cells and Tiled wants pixels: cell 10 at a tile size of 16 lies at 160.
        o.x = static_cast<double>(at<int32_t>(set.objects, record + 24)) * tile_size;
        o.y = static_cast<double>(at<int32_t>(set.objects, record + 28)) * tile_size;
        o.width = o.height = tile_size;
        o.properties = {{keep::object_id, "int", std::to_string(id)},
                        {keep::record, "string",
                         base64_encode(std::string_view(set.objects).substr(record, ZAL_OBJECT_ENTRY_SIZE))}};
        map.objects.push_back(std::move(o));
    }

    // The 140 bytes from 52 run to 191. Width and height are left out here because the map carries
    // them itself, and the signatures because they are constants.
    map.properties = {
        {keep::header, "string", base64_encode(std::string_view(set.tiles).substr(52, 140))},
        {keep::objects_count, "string", std::to_string(count)},
        {keep::objects_head, "string", base64_encode(std::string_view(set.objects).substr(0, head))},
        {keep::objects_tail, "string", base64_encode(std::string_view(set.objects).substr(end))},
        {keep::objects_word, "string", hex_word(at<uint32_t>(set.objects, head + 4))},
        {keep::order, "string", keep::order_text},
        {keep::version, "string", hex_word(map_head.header.version)},
    };
    return map;
}

}  // namespace zal::tiled
