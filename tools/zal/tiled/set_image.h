// A map set's four files whole in memory, read and checked through the
// engine's map-set reader, and the split of the objects file into what Tiled
// shows (the records) and what it keeps for the set (the bytes around them).
#pragma once

#include "tiled_map.h"

#include <zal_map_set.hpp>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zal::tiled {

struct SetImage {
    std::string tiles, objects, rooftops, lightmaps;  // the .map, .mz1, .mz2 and .mz3 bytes
    // The .map's header record, as the engine's map-set reader reads it.
    maps::MapHead head() const;
};

// The four files of BASE (or BASE.map), each whole and of the layout its
// size asks for. An unopenable file gives `unopenable`.
struct ReadFailure {
    std::string message;
    bool unopenable = false;
};
std::variant<SetImage, ReadFailure> read_set(const std::string &base);

// The map of the set as `zal map export` writes it; images names the three
// tileset pictures (tiles, roofs, light) as the map refers to them.
TiledMap to_tiled(const SetImage &set, int tile_size, const std::string (&images)[3]);

// The set the Tiled map stands for, or why it stands for none. Objects that
// share an object_id with an earlier one are warned of, or with renumber
// given the ids after the largest. The layers' stores become the set's
// files, so the map's cells are used up.
std::variant<SetImage, Refusal> from_tiled(TiledMap &map, bool renumber, std::vector<std::string> &warnings);

}  // namespace zal::tiled
