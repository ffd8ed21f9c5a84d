// Reading TMJ with nlohmann-json: the same parts as the TMX reader, layer
// data as arrays or as encoded strings.
#include "tiled_read.h"

#include "layer_data.h"

#include <nlohmann/json.hpp>

namespace zal::tiled {

namespace {

using Json = nlohmann::json;

std::string text_of(const Json &value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    return value.dump();
}

std::vector<Property> properties(const Json &owner) {
    std::vector<Property> list;
    if (!owner.contains("properties") || !owner["properties"].is_array()) return list;
    for (const Json &p : owner["properties"])
        list.push_back(
            {p.value("name", ""), p.value("type", "string"), p.contains("value") ? text_of(p["value"]) : ""});
    return list;
}

void add_layers(const Json &layers, std::vector<const Json *> &out) {
    for (const Json &l : layers) {
        if (l.value("type", "") == "group" && l.contains("layers"))
            add_layers(l["layers"], out);
        else
            out.push_back(&l);
    }
}

std::variant<TiledMap, Refusal> read(const std::string &path, const Json &doc) {
    TiledMap map;
    map.where = path;
    map.orientation = doc.value("orientation", "");
    map.infinite = doc.value("infinite", false);
    map.width = doc.value("width", int64_t{0});
    map.height = doc.value("height", int64_t{0});
    map.tile_width = doc.value("tilewidth", int64_t{0});
    map.tile_height = doc.value("tileheight", int64_t{0});
    map.properties = properties(doc);
    for (const Json &t : doc.value("tilesets", Json::array())) {
        const auto firstgid = t.value("firstgid", 0u);
        if (t.contains("source")) {
            auto external = read_tileset_file(path, t["source"].get<std::string>(), firstgid);
            if (auto *refused = std::get_if<Refusal>(&external)) return std::move(*refused);
            map.tilesets.push_back(std::move(std::get<Tileset>(external)));
        } else {
            map.tilesets.push_back({firstgid, t.value("name", ""), t.value("tilecount", 0u), 0, "", 0, 0, path, ""});
        }
    }
    std::vector<const Json *> layers;
    if (doc.contains("layers") && doc["layers"].is_array()) add_layers(doc["layers"], layers);
    for (const Json *found : layers) {
        const Json &l = *found;
        const std::string name = l.value("name", "");
        if (l.value("type", "") == "objectgroup") {
            if (name != "objects") continue;
            map.has_objects = true;
            map.objects_where = path;
            for (const Json &o : l.value("objects", Json::array()))
                map.objects.push_back({o.value("id", int64_t{0}), o.value("name", ""), o.value("x", 0.0),
                                       o.value("y", 0.0), o.value("width", 0.0), o.value("height", 0.0), properties(o),
                                       path + ": object " + std::to_string(o.value("id", int64_t{0}))});
            continue;
        }
        if (l.value("type", "") != "tilelayer") continue;
        TileLayer layer{
            name, l.value("width", int64_t{0}), l.value("height", int64_t{0}), {}, path + ": layer '" + name + "'"};
        if (l.contains("chunks")) return Refusal{layer.where + " is in chunks (an infinite map)"};
        const int64_t cells = map.width * map.height;
        if (layer.width == map.width && layer.height == map.height && map.width > 0 && map.height > 0 &&
            cells <= (int64_t{1} << 31) && l.contains("data")) {
            const Json &data = l["data"];
            if (data.is_array()) {
                if (static_cast<int64_t>(data.size()) != cells)
                    return Refusal{layer.where + ": the layer holds " + std::to_string(data.size()) +
                                   " tiles, the map's size asks for " + std::to_string(cells)};
                layer.gids.reserve(data.size());
                for (const Json &gid : data) layer.gids.push_back(gid.get<uint32_t>());
            } else {
                auto gids = decode_layer(data.get<std::string>(), l.value("encoding", "base64"),
                                         l.value("compression", ""), cells, layer.where);
                if (auto *refused = std::get_if<Refusal>(&gids)) return std::move(*refused);
                layer.gids = std::move(std::get<std::vector<uint32_t>>(gids));
            }
        }
        map.layers.push_back(std::move(layer));
    }
    return map;
}

}  // namespace

std::variant<TiledMap, Refusal> read_tmj(const std::string &path, const std::string &text) {
    try {
        return read(path, Json::parse(text));
    } catch (const Json::exception &e) {
        return Refusal{path + ": not a Tiled JSON map: " + e.what()};
    }
}

}  // namespace zal::tiled
