// A Tiled map as the text of a TMX (XML) or TMJ (JSON) file, layer data as
// CSV and plain arrays, which diff line by line.
#pragma once

#include "tiled_map.h"

#include <string>

namespace zal::tiled {

std::string write_tmx(const TiledMap &map);
std::string write_tmj(const TiledMap &map);

// A position as Tiled writes it: whole numbers without a fraction.
std::string number(double v);

}  // namespace zal::tiled
