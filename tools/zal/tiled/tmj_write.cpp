// The TMJ form of a map: JSON as Tiled 1.8 writes it.
#include "tiled_write.h"

#include <nlohmann/json.hpp>

namespace zal::tiled {

namespace {

using Json = nlohmann::ordered_json;

Json properties(const std::vector<Property> &list) {
    Json out = Json::array();
    for (const Property &p : list) {
        Json value = p.value;
        if (p.type == "int") value = std::stoll(p.value);
        out.push_back({{"name", p.name}, {"type", p.type}, {"value", value}});
    }
    return out;
}

// Whole positions as integers, as Tiled writes them.
Json position(double v) {
    const std::string text = number(v);
    return Json::parse(text);
}

}  // namespace

std::string write_tmj(const TiledMap &map) {
    Json tilesets = Json::array();
    for (const Tileset &t : map.tilesets)
        tilesets.push_back({{"columns", t.columns}, {"firstgid", t.firstgid}, {"image", t.image},
                            {"imageheight", t.image_height}, {"imagewidth", t.image_width}, {"margin", 0},
                            {"name", t.name}, {"spacing", 0}, {"tilecount", t.tilecount},
                            {"tileheight", map.tile_height}, {"tilewidth", map.tile_width}});
    Json layers = Json::array();
    int64_t id = 1;
    for (const TileLayer &l : map.layers)
        layers.push_back({{"data", l.gids}, {"height", l.height}, {"id", id++}, {"name", l.name},
                          {"opacity", l.name == "tiles" ? 1.0 : 0.5}, {"type", "tilelayer"}, {"visible", true},
                          {"width", l.width}, {"x", 0}, {"y", 0}});
    if (map.has_objects) {
        Json objects = Json::array();
        for (const Object &o : map.objects)
            objects.push_back({{"height", position(o.height)}, {"id", o.id}, {"name", o.name},
                               {"properties", properties(o.properties)}, {"rotation", 0}, {"type", ""},
                               {"visible", true}, {"width", position(o.width)}, {"x", position(o.x)},
                               {"y", position(o.y)}});
        layers.push_back({{"draworder", "index"}, {"id", id++}, {"name", "objects"}, {"objects", objects},
                          {"opacity", 1}, {"type", "objectgroup"}, {"visible", true}, {"x", 0}, {"y", 0}});
    }
    const Json doc = {{"compressionlevel", -1}, {"height", map.height}, {"infinite", map.infinite},
                      {"layers", layers}, {"nextlayerid", id}, {"nextobjectid", map.objects.size() + 1},
                      {"orientation", map.orientation}, {"properties", properties(map.properties)},
                      {"renderorder", "right-down"}, {"tiledversion", "1.8.2"}, {"tileheight", map.tile_height},
                      {"tilesets", tilesets}, {"tilewidth", map.tile_width}, {"type", "map"}, {"version", "1.8"},
                      {"width", map.width}};
    return doc.dump(1) + "\n";
}

}  // namespace zal::tiled
