// Drawing straight into the PNG writer, one row at a time.
#include "picture_file.h"

#include "png_file.h"

#include <filesystem>

namespace zal::mapset {

// Writes a picture to disk, and tells which of a list of files such a write would replace. The
// size is tested before PngFile is made, so a refused picture touches no file. Rows go to the
// writer as they are drawn, and a failure on the way comes out through finish.
std::optional<std::string> write_picture(const Picture &picture, const std::string &path) {
    if (auto refused = refuse_size(picture)) return refused;
    const PixelSize size = picture_size(picture);
    PngFile png(path, static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height));
    draw_rows(picture, [&](std::span<const uint8_t> row) { png.row(row); });
    return png.finish();
}

std::optional<std::string> replaced_file(std::span<const std::string> files, const std::string &path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(path, ec);
    for (const std::string &file : files) {
        if (file.empty()) continue;
        // This sees through links but needs files that exist; comparing the resolved paths below
        // also covers a name not yet made.
        if (fs::equivalent(file, path, ec)) return file;
        if (!target.empty() && fs::weakly_canonical(file, ec) == target) return file;
    }
    return std::nullopt;
}

}  // namespace zal::mapset
