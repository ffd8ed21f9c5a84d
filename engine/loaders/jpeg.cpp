// iload_jpg: a JPEG image at the current colour depth. Grey 0 is transparent;
// colour images, and four-component ones converted to RGB, have no
// transparent pixels.
#include "allegro_guards.h"
#include "colour_maker.h"
#include "loaders.h"
#include "pixel_rows.h"
#include "sizes.h"

#include <zal_loaders.h>

#include <string>
#include <vector>

namespace zal::loaders {

namespace {

// libjpeg gives four-component files as Adobe's inverted CMYK: each stored
// value is 255 minus the ink, so a channel is its value times K, rounded.
int inverted_cmyk(int value, int k) { return (value * k + 127) / 255; }

int pixel(std::span<const uint8_t> p, int depth, const int grey[256], ColourMaker &colour) {
    switch (depth) {
    case 8: return grey[p[0]];
    case 24: return colour(p[0], p[1], p[2]);
    default: return colour(inverted_cmyk(p[0], p[3]), inverted_cmyk(p[1], p[3]), inverted_cmyk(p[2], p[3]));
    }
}

}  // namespace

BITMAP *iload_jpg(const char *name) {
    JpegImage image;
    {
        Stream stream = open_stream(name);
        image = load_jpeg(stream->fp);
    }
    Bitmap bmp(new_bitmap(get_color_depth(), image.width, image.height));
    if (!bmp) osko_panic("Jpeg: Out of memory loading .JPG file :", name);
    if (image.depth != 8 && image.depth != 24 && image.depth != 32) {
        const std::string message = "Jpeg: Unsupported bit depth " + std::to_string(image.depth) + " in JPEG file";
        osko_panic(message.c_str(), name);
    }

    int grey[256];
    grey[0] = zal_transparent;
    for (int v = 1; v < 256; ++v) grey[v] = makecol(v, v, v);

    const size_t step = static_cast<size_t>(image.depth / 8);
    const auto width = static_cast<size_t>(image.width);
    const std::span<const uint8_t> pixels(image.pixels.get(), width * static_cast<size_t>(image.height) * step);
    std::vector<int> values(width);
    ColourMaker colour;
    for (int y = 0; y < image.height; ++y) {
        const auto row = pixels.subspan(static_cast<size_t>(y) * width * step, width * step);
        for (size_t x = 0; x < width; ++x) values[x] = pixel(row.subspan(x * step, step), image.depth, grey, colour);
        put_row(bmp.get(), y, values);
    }
    return bmp.release();
}

}  // namespace zal::loaders
