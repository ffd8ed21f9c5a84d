// `zal map export` and `zal map import`: the map set as a Tiled map and
// back, added to `zal map` as its subcommands.
#pragma once

#include "commands.h"
#include "option_numbers.h"

#include <optional>

namespace zal {

// Adds the subcommand to `zal map`; the action gives its exit status when
// the subcommand was the one parsed.
using MapAction = std::function<std::optional<int>()>;
MapAction add_map_export(CLI::App &map);
MapAction add_map_import(CLI::App &map);

}  // namespace zal
