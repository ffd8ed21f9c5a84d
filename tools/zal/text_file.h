// A text file written whole or not at all, for the subcommands that write
// one (a Tiled map, a script's graph).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zal {

// Puts text under path through a temporary beside it, replacing a file of
// that name; a message when it cannot, the file then left as it was.
std::optional<std::string> write_text_file(const std::string &path, std::string_view text);

}  // namespace zal
