// The TMX form of a map: XML as Tiled 1.8 writes it, with the text of every
// attribute escaped.
#include "tiled_write.h"

#include "text_forms.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zal::tiled {

namespace {

// Only the value is escaped, so the name must be a valid XML name as it stands; the callers pass
// literals.
void attribute(std::string &out, const char *name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    append_xml_escaped(out, value);
    out += '"';
}

void attribute(std::string &out, const char *name, int64_t value) {
    char digits[24];
    // The longest int64_t takes 20 characters with its sign, so 24 are enough. to_chars writes no
    // closing zero, so the length comes from the pointer it returns.
    attribute(out, name, std::string_view(digits, std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
}

void properties(std::string &out, const std::vector<Property> &list, const char *indent) {
    // An empty list writes no element at all.
    if (list.empty()) return;
    out += indent;
    out += "<properties>\n";
    for (const Property &p : list) {
        out += indent;
        out += " <property";
        attribute(out, "name", p.name);
        // Left out for a string, which is also what read_tmx takes a property without a type to
        // be.
        if (p.type != "string") attribute(out, "type", p.type);
        attribute(out, "value", p.value);
        out += "/>\n";
    }
    out += indent;
    out += "</properties>\n";
}

// Cells are read by the layer's width and height, so the layer must hold that many. The comma is
// left out after the last cell alone, not at the end of each row: two rows of two come out as 1,2,
// and then 3,4.
void csv(TextOut &to, const TileLayer &layer) {
    const int64_t cells = layer.cells.size();
    int64_t i = 0;
    for (int64_t y = 0; y < layer.height; ++y) {
        for (int64_t x = 0; x < layer.width; ++x, ++i) {
            to.number(layer.cells.gid(i));
            if (i + 1 < cells) to.text() += ',';
        }
        to.text() += '\n';
        to.spill();
    }
}

}  // namespace

std::string number(double v) {
    // The limit keeps the cast within int64_t. Whole numbers lose the decimal point, so 3.0 gives
    // 3; an infinity or a NaN fails the test and goes to the format below.
    if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0) return std::to_string(static_cast<int64_t>(v));
    char text[32];
    // 17 significant digits are enough to read back the same double, though not always the
    // shortest form: 0.5 stays 0.5, but 0.1 gives 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

void write_tmx(const TiledMap &map, TextOut &to) {
    std::string &out = to.text();
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map";
    attribute(out, "version", "1.8");
    attribute(out, "orientation", map.orientation);
    attribute(out, "renderorder", "right-down");
    attribute(out, "width", map.width);
    attribute(out, "height", map.height);
    attribute(out, "tilewidth", map.tile_width);
    attribute(out, "tileheight", map.tile_height);
    attribute(out, "infinite", map.infinite ? 1 : 0);
    // The layers take ids from 1 and the object group the one after them, so three layers give 5.
    // The id is left free for the group even when there is none.
    attribute(out, "nextlayerid", static_cast<int64_t>(map.layers.size()) + 2);
    attribute(out, "nextobjectid", static_cast<int64_t>(map.objects.size()) + 1);
    out += ">\n";
    properties(out, map.properties, " ");
    for (const Tileset &t : map.tilesets) {
        out += " <tileset";
        attribute(out, "firstgid", t.firstgid);
        attribute(out, "name", t.name);
        attribute(out, "tilewidth", map.tile_width);
        attribute(out, "tileheight", map.tile_height);
        attribute(out, "tilecount", t.tilecount);
        attribute(out, "columns", t.columns);
        out += ">\n  <image";
        attribute(out, "source", t.image);
        attribute(out, "width", t.image_width);
        attribute(out, "height", t.image_height);
        out += "/>\n </tileset>\n";
    }
    int64_t id = 1;
    for (const TileLayer &l : map.layers) {
        out += " <layer";
        // Counting on after each layer leaves id at the object group's number when the loop ends.
        attribute(out, "id", id++);
        attribute(out, "name", l.name);
        attribute(out, "width", l.width);
        attribute(out, "height", l.height);
        // The byte layers lie over the tiles half seen through.
        if (l.name != "tiles") attribute(out, "opacity", "0.5");
        out += ">\n  <data encoding=\"csv\">\n";
        csv(to, l);
        out += "</data>\n </layer>\n";
    }
    if (map.has_objects) {
        out += " <objectgroup";
        attribute(out, "id", id);
        attribute(out, "name", "objects");
        attribute(out, "draworder", "index");
        out += ">\n";
        for (const Object &o : map.objects) {
            out += "  <object";
            attribute(out, "id", o.id);
            attribute(out, "name", o.name);
            // number() makes the text first; a double passed straight in would convert to the
            // int64_t overload and lose its fraction.
            attribute(out, "x", number(o.x));
            attribute(out, "y", number(o.y));
            attribute(out, "width", number(o.width));
            attribute(out, "height", number(o.height));
            out += ">\n";
            properties(out, o.properties, "   ");
            out += "  </object>\n";
            // Considered after each object, when its closing tag is already in the text.
            to.spill();
        }
        out += " </objectgroup>\n";
    }
    out += "</map>\n";
}

}  // namespace zal::tiled
