// A Tiled map as the text of a TMX (XML) or TMJ (JSON) file, layer data as
// CSV and plain arrays, which diff line by line; written as it is made.
#pragma once

#include "text_out.h"
#include "tiled_map.h"

#include <string>

namespace zal::tiled {

void write_tmx(const TiledMap &map, TextOut &to);
void write_tmj(const TiledMap &map, TextOut &to);

// A position as Tiled writes it: whole numbers without a fraction.
std::string number(double v);

}  // namespace zal::tiled
