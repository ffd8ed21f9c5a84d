// The damage of old files, each held against its layout.
#include "damage.h"

#include <zal_map_set.hpp>

#include <cinttypes>
#include <cstdio>
#include <optional>

namespace resize {

namespace {

// The snprintf bound cuts an overlong layout text short instead of overrunning the buffer; the
// returned string is a copy, so the local array may go.
std::string shorter(int64_t held, int64_t expected, const char *layout) {
    char text[160];
    std::snprintf(text, sizeof text, "%" PRId64 " bytes, %" PRId64 " expected (%s)", held, expected, layout);
    return text;
}

std::optional<std::string> map_damage(const OldMap &map) {
    constexpr int64_t head = zal::maps::tile_grid_start;
    const int64_t held = map.tiles.file.length();
    // Tested before the grid, so a file of 100 bytes is reported as 100 of 192 and its size fields
    // are not consulted.
    if (held < head) return "the file ends inside the header record: " + shorter(held, head, "40 + 152");
    const int64_t expected = zal::maps::tile_grid_length(map.tiles.size);
    // By the layout named here, a 100 x 100 map needs 192 + 20000 = 20192 bytes; 20191 is damage,
    // while extra bytes at the end pass.
    if (held < expected) return shorter(held, expected, "192 + 2 x width x height");
    return std::nullopt;
}

std::optional<std::string> layer_damage(const OldLayer &layer) {
    const int64_t held = layer.file.length(), expected = zal::maps::byte_layer_length(layer.size);
    if (held < expected) return shorter(held, expected, "40 + width x height");
    return std::nullopt;
}

std::optional<std::string> objects_damage(const ObjectsFile &objects) {
    if (!objects.directory_in_file()) return "the lump directory lies outside the file";
    // A directory without this lump is no damage; only a lump that is listed must fit in the file.
    if (objects.has_objects_lump() && !objects.lump_in_file())
        return "the \"OBJECTS \" lump runs past the end of the file";
    return std::nullopt;
}

}  // namespace

std::vector<DamagedFile> find_damage(const std::string &input_base, const OldMap &map, const OldLayer &rooftops,
                                     const ObjectsFile &objects, const OldLayer &lightmaps) {
    std::vector<DamagedFile> damaged;
    // Takes the finding by value so its text can be moved into the entry; an empty one adds
    // nothing.
    const auto add = [&](const char *extension, std::optional<std::string> what) {
        if (what) damaged.push_back({input_base + extension, std::move(*what)});
    };
    // The order of these calls is the order of the returned entries.
    add(".map", map_damage(map));
    add(".mz2", layer_damage(rooftops));
    add(".mz1", objects_damage(objects));
    add(".mz3", layer_damage(lightmaps));
    return damaged;
}

}  // namespace resize
