// The choice of reader by the map file's extension, and the reading of a
// text file whole.
#include "tiled_read.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zal::tiled {

std::variant<std::string, Refusal> read_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refusal{path + ": cannot open: " + std::strerror(errno)};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Refusal{path + ": cannot read: " + std::strerror(errno)};
    return text.str();
}

std::variant<TiledMap, Refusal> read_tiled(const std::string &path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension != ".tmx" && extension != ".tmj") return Refusal{path + ": not a .tmx or .tmj file"};
    auto text = read_text(path);
    if (auto *refused = std::get_if<Refusal>(&text)) return std::move(*refused);
    if (extension == ".tmx") return read_tmx(path, std::move(std::get<std::string>(text)));
    return read_tmj(path, std::get<std::string>(text));
}

}  // namespace zal::tiled
