// Drawing straight into the PNG writer, one row at a time.
#include "picture_file.h"

#include "png_file.h"

namespace zal::mapset {

std::optional<std::string> write_picture(const Picture &picture, const std::string &path) {
    if (auto refused = refuse_size(picture)) return refused;
    const PixelSize size = picture_size(picture);
    PngFile png(path, static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height));
    draw_rows(picture, [&](std::span<const uint8_t> row) { png.row(row); });
    return png.finish();
}

}  // namespace zal::mapset
