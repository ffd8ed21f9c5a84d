// The TMJ form of a map: JSON as Tiled 1.8 writes it, written out directly
// so that a large map's layers cost no more than their text, each piece
// appended in place; strings that are not ASCII are quoted by nlohmann-json.
#include "tiled_write.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace zal::tiled {

namespace {

// ASCII quoted here as nlohmann-json quotes it, at some 10 times its speed:
// the objects' names and base64 records are most of a map's strings.
void quoted(std::string &out, std::string_view text) {
    // The scan ends before anything is appended, so a text with any byte of 0x80 or above goes
    // whole to nlohmann-json and leaves no half-written string behind. Its dump() throws on text
    // that is not valid UTF-8.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) {
            out += nlohmann::json(std::string(text)).dump();
            return;
        }
    out += '"';
    // Start of the stretch not yet copied. Plain characters only move i on, and the stretch is
    // copied in one append when an escape or the end comes: for a"b the quote at i = 1 copies a,
    // sets run to 2 and adds the escape, and the last append copies b.
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                char escape[7];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            }
        }
    }
    // After an escape in the last place run equals the size, which append takes as an empty
    // stretch; an empty text comes out as two quotes.
    out.append(text, run);
    out += '"';
}

void properties(std::string &out, const std::vector<Property> &list, const char *indent) {
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        const Property &p = list[i];
        // The separator goes before each entry, so none trails the last, and an empty list is
        // written as [].
        out += i == 0 ? "\n" : ",\n";
        out += indent;
        out += "{\"name\":";
        quoted(out, p.name);
        out += ", \"type\":";
        quoted(out, p.type);
        out += ", \"value\":";
        // An int goes out bare, so its value must already be the text of a JSON number. Every
        // other type is written as a quoted string.
        if (p.type == "int")
            out += p.value;
        else
            quoted(out, p.value);
        out += '}';
    }
    out += ']';
}

void data(TextOut &to, const LayerCells &cells) {
    to.text() += '[';
    for (int64_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            to.text().push_back(',');
            to.text().push_back(' ');
        }
        to.number(cells.gid(i));
        // True at i = 0, 65536, 131072 and so on: spilling is considered between blocks of cells
        // and not at each one.
        if ((i & 0xFFFF) == 0) to.spill();
    }
    to.text() += ']';
}

}  // namespace

void write_tmj(const TiledMap &map, TextOut &to) {
    const std::string tw = std::to_string(map.tile_width), th = std::to_string(map.tile_height);
    // This reference is used on after data() and spill(), so text() must keep returning the same
    // string for as long as the map is written.
    std::string &out = to.text();
    out += "{ \"compressionlevel\":-1,\n \"height\":" + std::to_string(map.height) +
           ",\n \"infinite\":" + (map.infinite ? "true" : "false") + ",\n \"layers\":[";
    // Numbers the layers from 1 and also tells the first, which takes no comma. The object layer
    // takes the next id, and what is left is nextlayerid: two tile layers and objects use 1 to 3
    // and leave 4.
    int64_t id = 1;
    for (const TileLayer &l : map.layers) {
        out += id == 1 ? "\n" : ",\n";
        out += "  {\n   \"data\":";
        data(to, l.cells);
        out +=
            ",\n   \"height\":" + std::to_string(l.height) + ",\n   \"id\":" + std::to_string(id++) + ",\n   \"name\":";
        quoted(out, l.name);
        out += std::string(",\n   \"opacity\":") + (l.name == "tiles" ? "1" : "0.5") +
               ",\n   \"type\":\"tilelayer\",\n   \"visible\":true,\n   \"width\":" + std::to_string(l.width) +
               ",\n   \"x\":0,\n   \"y\":0\n  }";
    }
    if (map.has_objects) {
        out += ",\n  {\n   \"draworder\":\"index\",\n   \"id\":" + std::to_string(id++) +
               ",\n   \"name\":\"objects\",\n   \"objects\":[";
        // Each object's text appended piece by piece: no temporaries.
        for (size_t i = 0; i < map.objects.size(); ++i) {
            const Object &o = map.objects[i];
            out += i == 0 ? "\n" : ",\n";
            out += "    {\"height\":";
            // Through number(), a whole size or position has no decimal point: 16.0 is written as
            // 16.
            out += number(o.height);
            out += ", \"id\":";
            out += std::to_string(o.id);
            out += ", \"name\":";
            quoted(out, o.name);
            out += ",\n     \"properties\":";
            properties(out, o.properties, "      ");
            out += ",\n     \"rotation\":0, \"type\":\"\", \"visible\":true, \"width\":";
            out += number(o.width);
            out += ", \"x\":";
            out += number(o.x);
            out += ", \"y\":";
            out += number(o.y);
            out += '}';
            to.spill();
        }
        out +=
            "],\n   \"opacity\":1,\n   \"type\":\"objectgroup\",\n   \"visible\":true,\n   \"x\":0,\n   \"y\":0\n  }";
    }
    out += "],\n \"nextlayerid\":" + std::to_string(id) +
           ",\n \"nextobjectid\":" + std::to_string(map.objects.size() + 1) + ",\n \"orientation\":";
    quoted(out, map.orientation);
    out += ",\n \"properties\":";
    properties(out, map.properties, "  ");
    out += ",\n \"renderorder\":\"right-down\",\n \"tiledversion\":\"1.8.2\",\n \"tileheight\":" + th +
           ",\n \"tilesets\":[";
    for (size_t i = 0; i < map.tilesets.size(); ++i) {
        const Tileset &t = map.tilesets[i];
        out += i == 0 ? "\n" : ",\n";
        out += "  {\"columns\":" + std::to_string(t.columns) + ", \"firstgid\":" + std::to_string(t.firstgid) +
               ", \"image\":";
        quoted(out, t.image);
        out += ", \"imageheight\":" + std::to_string(t.image_height) +
               ", \"imagewidth\":" + std::to_string(t.image_width) + ", \"margin\":0, \"name\":";
        quoted(out, t.name);
        // The map's tile size is written for each tileset, since the map holds one size for all of
        // them.
        out += ", \"spacing\":0, \"tilecount\":" + std::to_string(t.tilecount) + ", \"tileheight\":" + th +
               ", \"tilewidth\":" + tw + "}";
    }
    // No spill follows, so the text added since the last one is still in the buffer on return, for
    // the caller to write out.
    out += "],\n \"tilewidth\":" + tw +
           ",\n \"type\":\"map\",\n \"version\":\"1.8\",\n \"width\":" + std::to_string(map.width) + "\n}\n";
}

}  // namespace zal::tiled
