// The TMJ form of a map: JSON as Tiled 1.8 writes it, written out directly
// so that a large map's layers cost no more than their text; strings are
// quoted by nlohmann-json.
#include "tiled_write.h"

#include <nlohmann/json.hpp>

namespace zal::tiled {

namespace {

std::string quoted(const std::string &text) { return nlohmann::json(text).dump(); }

std::string properties(const std::vector<Property> &list, const char *indent) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        const Property &p = list[i];
        out += i == 0 ? "\n" : ",\n";
        out += indent;
        out += "{\"name\":" + quoted(p.name) + ", \"type\":" + quoted(p.type) +
               ", \"value\":" + (p.type == "int" ? p.value : quoted(p.value)) + "}";
    }
    return out + "]";
}

void data(TextOut &to, const LayerCells &cells) {
    to.text() += '[';
    for (int64_t i = 0; i < cells.size(); ++i) {
        if (i > 0) to.text() += ", ";
        to.number(cells.gid(i));
        if ((i & 0xFFFF) == 0) to.spill();
    }
    to.text() += ']';
}

}  // namespace

void write_tmj(const TiledMap &map, TextOut &to) {
    const std::string tw = std::to_string(map.tile_width), th = std::to_string(map.tile_height);
    std::string &out = to.text();
    out += "{ \"compressionlevel\":-1,\n \"height\":" + std::to_string(map.height) +
           ",\n \"infinite\":" + (map.infinite ? "true" : "false") + ",\n \"layers\":[";
    int64_t id = 1;
    for (const TileLayer &l : map.layers) {
        out += id == 1 ? "\n" : ",\n";
        out += "  {\n   \"data\":";
        data(to, l.cells);
        out += ",\n   \"height\":" + std::to_string(l.height) + ",\n   \"id\":" + std::to_string(id++) +
               ",\n   \"name\":" + quoted(l.name) + ",\n   \"opacity\":" + (l.name == "tiles" ? "1" : "0.5") +
               ",\n   \"type\":\"tilelayer\",\n   \"visible\":true,\n   \"width\":" + std::to_string(l.width) +
               ",\n   \"x\":0,\n   \"y\":0\n  }";
    }
    if (map.has_objects) {
        out += ",\n  {\n   \"draworder\":\"index\",\n   \"id\":" + std::to_string(id++) +
               ",\n   \"name\":\"objects\",\n   \"objects\":[";
        for (size_t i = 0; i < map.objects.size(); ++i) {
            const Object &o = map.objects[i];
            out += i == 0 ? "\n" : ",\n";
            out += "    {\"height\":" + number(o.height) + ", \"id\":" + std::to_string(o.id) +
                   ", \"name\":" + quoted(o.name) + ",\n     \"properties\":" + properties(o.properties, "      ") +
                   ",\n     \"rotation\":0, \"type\":\"\", \"visible\":true, \"width\":" + number(o.width) +
                   ", \"x\":" + number(o.x) + ", \"y\":" + number(o.y) + "}";
            to.spill();
        }
        out +=
            "],\n   \"opacity\":1,\n   \"type\":\"objectgroup\",\n   \"visible\":true,\n   \"x\":0,\n   \"y\":0\n  }";
    }
    out += "],\n \"nextlayerid\":" + std::to_string(id) +
           ",\n \"nextobjectid\":" + std::to_string(map.objects.size() + 1) +
           ",\n \"orientation\":" + quoted(map.orientation) + ",\n \"properties\":" + properties(map.properties, "  ") +
           ",\n \"renderorder\":\"right-down\",\n \"tiledversion\":\"1.8.2\",\n \"tileheight\":" + th +
           ",\n \"tilesets\":[";
    for (size_t i = 0; i < map.tilesets.size(); ++i) {
        const Tileset &t = map.tilesets[i];
        out += i == 0 ? "\n" : ",\n";
        out += "  {\"columns\":" + std::to_string(t.columns) + ", \"firstgid\":" + std::to_string(t.firstgid) +
               ", \"image\":" + quoted(t.image) + ", \"imageheight\":" + std::to_string(t.image_height) +
               ", \"imagewidth\":" + std::to_string(t.image_width) + ", \"margin\":0, \"name\":" + quoted(t.name) +
               ", \"spacing\":0, \"tilecount\":" + std::to_string(t.tilecount) + ", \"tileheight\":" + th +
               ", \"tilewidth\":" + tw + "}";
    }
    out += "],\n \"tilewidth\":" + tw +
           ",\n \"type\":\"map\",\n \"version\":\"1.8\",\n \"width\":" + std::to_string(map.width) + "\n}\n";
}

}  // namespace zal::tiled
