// Small map sets written from the file layouts for the `zal map` tests, the
// built zal run on them, and its pictures decoded by ImageMagick.
#pragma once

#include "map_bytes.h"
#include "testkit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace map_set {

struct Placed {
    int32_t x, y;
};

struct Grid {
    int32_t width, height;
    std::vector<uint16_t> tiles;
    std::vector<uint8_t> roofs, lights;
    std::vector<Placed> objects;  // ids 41, 1041, 2041, ... (word 40 of the test records)
};

inline int32_t object_id(size_t i) { return static_cast<int32_t>(i * 1000 + 41); }

inline void write(const std::string &base, const Grid &g) {
    std::string map = map_bytes::map_signature + map_bytes::header_record(0xF15E0005u, g.width, g.height);
    for (uint16_t t : g.tiles) map_bytes::put16(map, t);
    testkit::write_file(base + ".map", map);
    testkit::write_file(base + ".mz2", map_bytes::rooftop_signature + std::string(g.roofs.begin(), g.roofs.end()));
    testkit::write_file(base + ".mz3", map_bytes::lightmap_signature + std::string(g.lights.begin(), g.lights.end()));
    std::vector<std::string> records;
    for (size_t i = 0; i < g.objects.size(); ++i)
        records.push_back(map_bytes::object_record(g.objects[i].x, g.objects[i].y, static_cast<uint32_t>(i)));
    const auto count = static_cast<int32_t>(records.size());
    testkit::write_file(base + ".mz1",
                        map_bytes::wad({{"MAPINFO", "info"}, {"OBJECTS ", map_bytes::objects_lump(count, records)}}));
}

inline testkit::Outcome zal(const std::vector<std::string> &args) { return testkit::run(ZAL_PATH, args); }

struct Image {
    int width = 0, height = 0;
    std::string rgb;  // 3 bytes a pixel, row by row
    std::array<int, 3> at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
                static_cast<unsigned char>(rgb[i + 2])};
    }
};

// The PNG as ImageMagick reads it, through a binary PPM on its output.
inline Image decode(const std::string &png) {
    const auto o = testkit::run("/usr/bin/env", {"convert", png, "-depth", "8", "ppm:-"});
    Image image;
    int max = 0, used = 0;
    if (o.status != 0 || std::sscanf(o.out.c_str(), "P6 %d %d %d%n", &image.width, &image.height, &max, &used) != 3)
        return {};
    image.rgb = o.out.substr(static_cast<size_t>(used) + 1);
    return image;
}

}  // namespace map_set
