// A text file written under its name whole or not at all (a temporary,
// synced, then renamed; removed on an interrupt), for the files zal writes
// besides map sets: a Tiled map, an import's depfile.
#pragma once

#include <optional>
#include <string>

namespace zal {

// The text under the file's name; what failed, naming the file, otherwise.
std::optional<std::string> write_text(const std::string &path, const std::string &text);

}  // namespace zal
