// Reading TMX with pugixml: the map's attributes and properties, tilesets,
// tile layers in every encoding (or as <tile> elements) and the object
// layer "objects"; every message names the file and the element's line.
#include "tiled_read.h"

#include "layer_data.h"

#include <pugixml.hpp>

#include <algorithm>

namespace zal::tiled {

namespace {

// The lines of elements, found by their offsets among the line ends.
class Places {
public:
    Places(const std::string &path, const std::string &text) : path_(path) {
        for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) ends_.push_back(i);
    }
    std::string at(ptrdiff_t offset) const {
        const auto before =
            std::lower_bound(ends_.begin(), ends_.end(), static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
        return path_ + ":" + std::to_string(before - ends_.begin() + 1);
    }
    std::string of(const pugi::xml_node &node) const { return at(node.offset_debug()); }

private:
    const std::string &path_;
    std::vector<size_t> ends_;
};

std::vector<Property> properties(const pugi::xml_node &owner) {
    std::vector<Property> list;
    for (const pugi::xml_node &p : owner.child("properties").children("property")) {
        const pugi::xml_attribute value = p.attribute("value");
        list.push_back({p.attribute("name").value(), p.attribute("type").as_string("string"),
                        value ? value.value() : p.text().get()});
    }
    return list;
}

}  // namespace

std::variant<TiledMap, Refusal> read_tmx(const std::string &path, std::string text) {
    const Places places(path, text);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) return Refusal{places.at(parsed.offset) + ": not well-formed XML: " + parsed.description()};
    const pugi::xml_node root = doc.child("map");
    if (!root) return Refusal{path + ": no <map> element"};
    TiledMap map;
    map.where = places.of(root);
    map.orientation = root.attribute("orientation").as_string();
    map.infinite = root.attribute("infinite").as_int() != 0;
    map.width = root.attribute("width").as_llong();
    map.height = root.attribute("height").as_llong();
    map.tile_width = root.attribute("tilewidth").as_llong();
    map.tile_height = root.attribute("tileheight").as_llong();
    map.properties = properties(root);
    for (const pugi::xml_node &t : root.children("tileset")) {
        const auto firstgid = t.attribute("firstgid").as_uint();
        if (const pugi::xml_attribute source = t.attribute("source")) {
            auto external = read_tileset_file(path, source.value(), firstgid);
            if (auto *refused = std::get_if<Refusal>(&external)) return std::move(*refused);
            map.tilesets.push_back(std::move(std::get<Tileset>(external)));
        } else {
            map.tilesets.push_back({firstgid, t.attribute("name").value(), t.attribute("tilecount").as_uint(), 0, "", 0,
                                    0, places.of(t), ""});
        }
    }
    // The layers of groups count too: a designer may sort them so.
    const pugi::xpath_node_set layers = root.select_nodes("//layer | //objectgroup");
    for (const pugi::xpath_node &found : layers) {
        const pugi::xml_node l = found.node();
        const std::string name = l.attribute("name").value();
        if (std::string_view(l.name()) == "objectgroup") {
            if (name != "objects") continue;
            map.has_objects = true;
            map.objects_where = places.of(l);
            for (const pugi::xml_node &o : l.children("object"))
                map.objects.push_back({o.attribute("id").as_llong(), o.attribute("name").value(),
                                       o.attribute("x").as_double(), o.attribute("y").as_double(),
                                       o.attribute("width").as_double(), o.attribute("height").as_double(),
                                       properties(o), places.of(o)});
            continue;
        }
        TileLayer layer{name, l.attribute("width").as_llong(), l.attribute("height").as_llong(), {}, places.of(l)};
        const pugi::xml_node data = l.child("data");
        if (data.child("chunk"))
            return Refusal{places.of(data) + ": layer '" + name + "' is in chunks (an infinite map)"};
        if (layer.width == map.width && layer.height == map.height && map.width > 0 && map.height > 0 &&
            map.width * map.height <= (int64_t{1} << 31)) {
            const std::string encoding = data.attribute("encoding").as_string();
            if (encoding.empty()) {
                for (const pugi::xml_node &tile : data.children("tile"))
                    layer.gids.push_back(tile.attribute("gid").as_uint());
                if (static_cast<int64_t>(layer.gids.size()) != map.width * map.height)
                    return Refusal{places.of(data) + ": the layer holds " + std::to_string(layer.gids.size()) +
                                   " tiles, the map's size asks for " + std::to_string(map.width * map.height)};
            } else {
                auto gids = decode_layer(data.text().get(), encoding, data.attribute("compression").as_string(),
                                         map.width * map.height, places.of(data));
                if (auto *refused = std::get_if<Refusal>(&gids)) return std::move(*refused);
                layer.gids = std::move(std::get<std::vector<uint32_t>>(gids));
            }
        }
        map.layers.push_back(std::move(layer));
    }
    return map;
}

}  // namespace zal::tiled
