// The two renderings of a map set's inspection for `zal map info`: text for
// people and one JSON document for scripts.
#pragma once

#include "map_report.h"

#include <string>

namespace zal {

std::string map_info_text(const mapset::MapReport &report);
std::string map_info_json(const mapset::MapReport &report);

}  // namespace zal
