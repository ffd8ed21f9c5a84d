// Reading a Tiled map, TMX or TMJ by its extension, with its external
// tilesets (.tsx or .tsj, beside the map or where it names them). A refusal
// names the file and, in XML, the line.
#pragma once

#include "tiled_map.h"

#include <optional>
#include <string>
#include <variant>

namespace zal::tiled {

std::variant<TiledMap, Refusal> read_tiled(const std::string &path);

std::variant<TiledMap, Refusal> read_tmx(const std::string &path, std::string text);
std::variant<TiledMap, Refusal> read_tmj(const std::string &path, const std::string &text);

// The tileset of a .tsx or .tsj file, named as the map names it (relative to
// the map's folder), with the map's first tile number for it.
std::variant<Tileset, Refusal> read_tileset_file(const std::string &map_path, const std::string &source,
                                                 uint32_t firstgid);

// The whole file, or a refusal naming it.
std::variant<std::string, Refusal> read_text(const std::string &path);

}  // namespace zal::tiled
