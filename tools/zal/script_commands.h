// The subcommands of `zal script`, each added to it by a function of its own.
#pragma once

#include "commands.h"

#include <optional>

namespace zal {

// Adds the subcommand to `zal script`; the action gives its exit status when
// the subcommand was the one parsed.
using ScriptAction = std::function<std::optional<int>()>;
ScriptAction add_script_graph(CLI::App &script);

}  // namespace zal
