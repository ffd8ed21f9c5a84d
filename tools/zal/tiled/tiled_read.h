// Reading a Tiled map, TMX or TMJ by its extension, with its external
// tilesets (.tsx or .tsj, beside the map or where it names them). The map
// is read as it streams by, `block` bytes at a time, its layers straight
// into their cells. A refusal names the file and, in XML, the line.
#pragma once

#include "tiled_map.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace zal::tiled {

inline constexpr size_t read_block = size_t{1} << 20;

std::variant<TiledMap, Refusal> read_tiled(const std::string &path, size_t block = read_block);

std::variant<TiledMap, Refusal> read_tmx(const std::string &path, size_t block);
std::variant<TiledMap, Refusal> read_tmj(const std::string &path, size_t block);
// The tile numbers read_tmj has taken from layers' data arrays itself, past
// the JSON parser, since the program started (for the tests of that path).
int64_t tmj_numbers_scanned();

// The tileset of a .tsx or .tsj file, named as the map names it (relative to
// the map's folder), with the map's first tile number for it.
std::variant<Tileset, Refusal> read_tileset_file(const std::string &map_path, const std::string &source,
                                                 uint32_t firstgid);

// The whole file, or a refusal naming it.
std::variant<std::string, Refusal> read_text(const std::string &path);

// The file in pieces of up to `block` bytes, each read into the room that
// `room` gives (a parser's own buffer: nothing is copied) and handed to
// `take` with its size, the last one flagged (it may be empty); stops when
// room gives none or take returns false. A refusal when it can't be read.
std::optional<Refusal> read_blocks(const std::string &path, size_t block, const std::function<char *(size_t)> &room,
                                   const std::function<bool(size_t, bool)> &take);

}  // namespace zal::tiled
