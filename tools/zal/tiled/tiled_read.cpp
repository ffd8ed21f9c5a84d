// The choice of reader by the map file's extension, and the reading of a
// file whole or in blocks.
#include "tiled_read.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace zal::tiled {

// Chooses the XML or JSON map reader by extension, and offers two ways to read a file: read_text
// returns it as one string, while read_blocks passes it piece by piece through callbacks and keeps
// nothing. Failures come back as a Refusal that starts with the path.
std::variant<std::string, Refusal> read_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refusal{path + ": cannot open: " + std::strerror(errno)};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Refusal{path + ": cannot read: " + std::strerror(errno)};
    return text.str();
}

std::optional<Refusal> read_blocks(const std::string &path, size_t block, const std::function<char *(size_t)> &room,
                                   const std::function<bool(size_t, bool)> &take) {
    // The deleter closes the file on every return below; after a failed open it only frees the
    // int.
    const std::unique_ptr<int, void (*)(int *)> fd(new int(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), [](int *f) {
        if (*f >= 0) ::close(*f);
        delete f;
    });
    if (*fd < 0) return Refusal{path + ": cannot open: " + std::strerror(errno)};
    while (true) {
        char *buffer = room(block);
        if (!buffer) return std::nullopt;
        size_t held = 0;
        bool last = false;
        // Short reads are joined until the block is full, so only the last piece can be smaller. A
        // file of exactly one block gives a full piece, then an empty one flagged last.
        while (held < block) {
            const ssize_t n = ::read(*fd, buffer + held, block - held);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return Refusal{path + ": cannot read: " + std::strerror(errno)};
            if (n == 0) {
                last = true;
                break;
            }
            held += static_cast<size_t>(n);
        }
        if (!take(held, last) || last) return std::nullopt;
    }
}

std::variant<TiledMap, Refusal> read_tiled(const std::string &path, size_t block) {
    // The comparison minds case, so .TMX is refused.
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".tmx") return read_tmx(path, block);
    if (extension == ".tmj") return read_tmj(path, block);
    return Refusal{path + ": not a .tmx or .tmj file"};
}

}  // namespace zal::tiled
