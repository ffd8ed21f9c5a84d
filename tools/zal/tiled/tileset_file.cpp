// External tilesets: the name and tile count of a .tsx (XML) or .tsj (JSON)
// file, which are all a map's tile numbers are mapped back by.
#include "tiled_read.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <filesystem>

namespace zal::tiled {

std::variant<Tileset, Refusal> read_tileset_file(const std::string &map_path, const std::string &source,
                                                 uint32_t firstgid) {
    const std::string path = (std::filesystem::path(map_path).parent_path() / source).string();
    auto text = read_text(path);
    if (auto *refused = std::get_if<Refusal>(&text)) return std::move(*refused);
    const std::string &bytes = std::get<std::string>(text);
    Tileset tileset;
    tileset.firstgid = firstgid;
    tileset.where = path;
    tileset.file = path;
    if (std::filesystem::path(path).extension() == ".tsj" || std::filesystem::path(path).extension() == ".json") {
        try {
            const nlohmann::json doc = nlohmann::json::parse(bytes);
            tileset.name = doc.value("name", "");
            tileset.tilecount = doc.value("tilecount", 0u);
        } catch (const nlohmann::json::exception &e) {
            return Refusal{path + ": not a Tiled JSON tileset: " + e.what()};
        }
        return tileset;
    }
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size())) return Refusal{path + ": not well-formed XML"};
    const pugi::xml_node root = doc.child("tileset");
    if (!root) return Refusal{path + ": no <tileset> element"};
    tileset.name = root.attribute("name").value();
    tileset.tilecount = root.attribute("tilecount").as_uint();
    return tileset;
}

}  // namespace zal::tiled
