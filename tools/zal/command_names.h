// What zal says about a subcommand name it does not have: the name as typed
// and the nearest name it has, for a mistyped `zal chek` or `zal help chek`.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace zal {

// "unknown command 'map inf'; did you mean 'map info'?": `name` is not a
// subcommand of `parent`; the suggestion is left out when no name is close.
std::string unknown_command(const CLI::App &parent, const std::string &name);

// unknown_command() for the first word that the innermost parsed command
// with subcommands left over, when a parse stopped there; "" when the parse
// stopped for another reason.
std::string mistyped_command(const CLI::App &zal);

}  // namespace zal
