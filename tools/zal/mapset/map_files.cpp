// Names and opening of a map set's files.
#include "map_files.h"

#include <zal_maps.h>

#include <unistd.h>

#include <climits>
#include <filesystem>

namespace zal::mapset {

MapFiles map_files(std::string base) {
    base.resize(zal_map_base_length(base.c_str()));
    return {base + ".map", base + ".mz1", base + ".mz2", base + ".mz3"};
}

std::optional<Stream> open_map_file(const std::string &name) {
    std::error_code ec;
    // iopen would end the run on a file it can't open.
    if (!std::filesystem::is_regular_file(name, ec) || access(name.c_str(), R_OK) != 0) return std::nullopt;
    return Stream(iopen(name.c_str()));
}

size_t read_bytes(IFILE *stream, int64_t position, std::span<uint8_t> out) {
    const int64_t length = ifilelength(stream);
    if (position < 0 || position >= length) return 0;
    const auto want = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(out.size()), length - position));
    iseek(stream, static_cast<int>(position), 0);
    const int got = iread(out.data(), want, stream);
    return got > 0 ? static_cast<size_t>(got) : 0;
}

}  // namespace zal::mapset
