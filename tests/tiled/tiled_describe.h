// Everything a Tiled map reader gives, or its refusal, as text: two reads of
// one file compare as two strings (the block-read tests and the fuzz target).
#pragma once

#include "tiled_read.h"

#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace tiled_describe {

// The brackets show where a name or value starts and ends, so an empty value or a space at its
// edge still makes a visible difference.
inline void describe(std::ostream &out, const std::vector<zal::tiled::Property> &properties) {
    for (const auto &p : properties) out << "  property [" << p.name << "] " << p.type << " [" << p.value << "]\n";
}

// The text also includes the where fields, so two reads that find the same data but place it
// differently don't compare equal.
inline std::string describe(const std::variant<zal::tiled::TiledMap, zal::tiled::Refusal> &read) {
    if (const auto *refused = std::get_if<zal::tiled::Refusal>(&read)) return "refused: " + refused->message;
    const zal::tiled::TiledMap &m = std::get<zal::tiled::TiledMap>(read);
    std::ostringstream out;
    out << m.where << " " << m.orientation << " " << m.infinite << " " << m.width << "x" << m.height << " "
        << m.tile_width << "x" << m.tile_height << "\n";
    describe(out, m.properties);
    for (const auto &t : m.tilesets)
        out << " tileset " << t.firstgid << " [" << t.name << "] " << t.tilecount << " " << t.where << " " << t.file
            << "\n";
    for (const auto &l : m.layers) {
        // Cells are listed only when they are whole; otherwise the size and the words "not whole"
        // stand in for them, and gid is never called.
        out << " layer [" << l.name << "] " << l.width << "x" << l.height << " " << l.where << " " << l.cells.size()
            << (l.cells.whole() ? "" : " not whole") << ":";
        for (int64_t i = 0; i < l.cells.size() && l.cells.whole(); ++i) out << " " << l.cells.gid(i);
        out << "\n";
    }
    // The flag is written apart from the list, so two reads with equally empty lists still differ
    // if their flags do.
    out << " objects " << m.has_objects << " " << m.objects_where << "\n";
    // Objects keep the order in which they were read, so a changed order shows up as a difference
    // too.
    for (const auto &o : m.objects) {
        out << " object " << o.id << " [" << o.name << "] " << o.x << "," << o.y << " " << o.width << "x" << o.height
            << " " << o.where << "\n";
        describe(out, o.properties);
    }
    return out.str();
}

}  // namespace tiled_describe
