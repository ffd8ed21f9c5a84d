// A file written under its name whole or not at all (a temporary, synced,
// then renamed; removed on an interrupt), for the files zal writes besides
// map sets: a Tiled map, an import's depfile, a script's graph.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zal {

// What fill writes to the descriptor (it returns 0, or the errno of what
// failed) under the file's name; what failed, naming the file, otherwise.
std::optional<std::string> write_file(const std::string &path, const std::function<int(int fd)> &fill);

// The text under the file's name, as write_file.
std::optional<std::string> write_text(const std::string &path, std::string_view text);

}  // namespace zal
