// External tilesets: the name and tile count of a .tsx (XML) or .tsj (JSON)
// file, which are all a map's tile numbers are mapped back by.
#include "tiled_read.h"

#include <expat.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace zal::tiled {

namespace {

// The root element's name and the two attributes read of it.
struct TilesetRoot {
    // The element stays empty until a start tag is met, and so fails the test for "tileset".
    std::string element, name;
    uint32_t tilecount = 0;
    bool seen = false;
};

void XMLCALL root_start(void *data, const XML_Char *element, const XML_Char **atts) {
    auto &root = *static_cast<TilesetRoot *>(data);
    // Expat calls this for every start tag, and elements inside the root, such as properties, have
    // name attributes of their own that would overwrite the tileset's.
    if (root.seen) return;
    root.seen = true;
    root.element = element;
    // Expat gives names and values by turns, ended by a null pointer, hence the steps of two.
    for (; *atts; atts += 2) {
        if (std::strcmp(atts[0], "name") == 0) root.name = atts[1];
        if (std::strcmp(atts[0], "tilecount") == 0)
            root.tilecount = static_cast<uint32_t>(std::strtoul(atts[1], nullptr, 10));
    }
}

}  // namespace

std::variant<Tileset, Refusal> read_tileset_file(const std::string &map_path, const std::string &source,
                                                 uint32_t firstgid) {
    // A source of ../sets/a.tsx in maps/m.tmx gives maps/../sets/a.tsx; an absolute source
    // replaces the folder.
    const std::string path = (std::filesystem::path(map_path).parent_path() / source).string();
    auto text = read_text(path);
    if (auto *refused = std::get_if<Refusal>(&text)) return std::move(*refused);
    const std::string &bytes = std::get<std::string>(text);
    Tileset tileset;
    tileset.firstgid = firstgid;
    tileset.where = path;
    tileset.file = path;
    // Every other extension is read as XML.
    if (std::filesystem::path(path).extension() == ".tsj" || std::filesystem::path(path).extension() == ".json") {
        try {
            const nlohmann::json doc = nlohmann::json::parse(bytes);
            // A missing member gives the default, while one of the wrong type, or a root that is
            // no object, throws and is refused below.
            tileset.name = doc.value("name", "");
            tileset.tilecount = doc.value("tilecount", 0u);
        } catch (const nlohmann::json::exception &e) {
            return Refusal{path + ": not a Tiled JSON tileset: " + e.what()};
        }
        return tileset;
    }
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
    TilesetRoot root;
    // The handler fills root through this pointer, so root has to live until XML_Parse returns.
    XML_SetUserData(parser.get(), &root);
    XML_SetStartElementHandler(parser.get(), root_start);
    // XML_Parse takes its length as an int, so the size is tested before the cast. The final true
    // marks the end of the text, which makes an unclosed element an error.
    if (bytes.size() > INT32_MAX ||
        XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), true) != XML_STATUS_OK)
        return Refusal{path + ":" + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": not well-formed XML"};
    if (root.element != "tileset") return Refusal{path + ": no <tileset> element"};
    tileset.name = root.name;
    tileset.tilecount = root.tilecount;
    return tileset;
}

}  // namespace zal::tiled
