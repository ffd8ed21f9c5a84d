// iload_jpg: a JPEG image at the current colour depth. Grey 0 is transparent;
// colour images, and four-component ones converted to RGB, have no
// transparent pixels. Rows go into the bitmap as libjpeg decodes them,
// straight from libjpeg where its layout is the bitmap's own.
#include "allegro_guards.h"
#include "colour_maker.h"
#include "jpeg_decoder.h"
#include "pixel_rows.h"
#include "sizes.h"

#include <zal_loaders.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zal::loaders {

namespace {

// libjpeg gives four-component files as Adobe's inverted CMYK: each stored
// value is 255 minus the ink, so a channel is its value times K, rounded.
int inverted_cmyk(int value, int k) { return (value * k + 127) / 255; }

// Pixel values at the current depth for libjpeg's default output.
class RowConverter {
public:
    explicit RowConverter(int depth) : depth_(depth) {
        grey_[0] = zal_transparent;
        for (int v = 1; v < 256; ++v) grey_[static_cast<size_t>(v)] = makecol(v, v, v);
    }

    void convert(std::span<const uint8_t> row, std::span<int> values) {
        const size_t step = static_cast<size_t>(depth_ / 8);
        for (size_t x = 0; x < values.size(); ++x) {
            const auto p = row.subspan(x * step, step);
            switch (depth_) {
                case 8: values[x] = grey_[p[0]]; break;
                case 24: values[x] = colour_(p[0], p[1], p[2]); break;
                default:
                    values[x] =
                        colour_(inverted_cmyk(p[0], p[3]), inverted_cmyk(p[1], p[3]), inverted_cmyk(p[2], p[3]));
            }
        }
    }

    ColourMaker &colour() { return colour_; }

private:
    int depth_;
    int grey_[256];
    ColourMaker colour_;
};

// A libjpeg RGB layout whose bytes are makecol's pixels, and the bits of a
// 32-bit pixel that libjpeg fills with 0xFF and makecol leaves 0.
struct Layout {
    int depth;
    std::array<int, 3> at;  // bit positions of red, green and blue
    J_COLOR_SPACE space;
    uint32_t filler;
};

std::optional<Layout> direct_layout(int depth, const ColourMaker &colour) {
#ifdef JCS_EXTENSIONS
    static constexpr Layout layouts[] = {
        {24, {16, 8, 0}, JCS_EXT_BGR, 0},           {24, {0, 8, 16}, JCS_EXT_RGB, 0},
        {32, {16, 8, 0}, JCS_EXT_BGRX, 0xFF000000}, {32, {0, 8, 16}, JCS_EXT_RGBX, 0xFF000000},
        {32, {24, 16, 8}, JCS_EXT_XBGR, 0xFF},      {32, {8, 16, 24}, JCS_EXT_XRGB, 0xFF},
    };
    const auto at = colour.whole_components();
    if (at)
        for (const Layout &l : layouts)
            if (l.depth == depth && l.at == *at) return l;
#else
    (void)depth;
    (void)colour;
#endif
    return std::nullopt;
}

// Clears the filler bits libjpeg sets. Built for AVX2 as well, chosen at
// load time where the processor has it: the 4096 x 4096 load goes from
// 1.06-1.10 to 1.00-1.05 times libjpeg-turbo's own decode.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void clear_bits(std::span<uint32_t> row, uint32_t bits) {
    for (uint32_t &p : row) p &= ~bits;
}

void decode_direct(JpegDecoder &jpeg, BITMAP *bmp, const Layout &layout) {
    jpeg.output_as(layout.space);
    jpeg.start();
    const std::span<JSAMPROW> lines(bmp->line, static_cast<size_t>(bmp->h));
    for (size_t y = 0; y < lines.size();) {
        const size_t n = jpeg.read_rows(lines.subspan(y));
        if (layout.filler)
            for (size_t i = y; i < y + n; ++i) {
                const std::span<uint32_t> row(reinterpret_cast<uint32_t *>(lines[i]), static_cast<size_t>(bmp->w));
                clear_bits(row, layout.filler);
            }
        y += n;
    }
    jpeg.finish();
}

void decode_rows(JpegDecoder &jpeg, BITMAP *bmp, RowConverter &converter) {
    jpeg.start();
    const auto width = static_cast<size_t>(jpeg.width());
    std::vector<uint8_t> row(width * static_cast<size_t>(jpeg.components()));
    std::vector<int> values(width);
    JSAMPROW rows[1] = {row.data()};
    for (int y = 0; y < jpeg.height();) {
        if (jpeg.read_rows(rows) == 0) continue;
        converter.convert(row, values);
        put_row(bmp, y++, values);
    }
    jpeg.finish();
}

[[noreturn]] void unsupported_depth(int depth, const char *name) {
    const std::string message = "Jpeg: Unsupported bit depth " + std::to_string(depth) + " in JPEG file";
    osko_panic(message.c_str(), name);
}

// Where the bitmap cannot be made or the depth has no pixels here, the
// failures keep their order (libjpeg's errors on the data, then the bitmap,
// then the depth): every row is decoded, through one row of memory.
[[noreturn]] void refuse_after_decode(JpegDecoder &jpeg, bool has_bitmap, const char *name) {
    jpeg.start();
    std::vector<uint8_t> row(static_cast<size_t>(jpeg.width()) * static_cast<size_t>(jpeg.components()));
    JSAMPROW rows[1] = {row.data()};
    for (int y = 0; y < jpeg.height();) y += static_cast<int>(jpeg.read_rows(rows));
    jpeg.finish();
    if (!has_bitmap) osko_panic("Jpeg: Out of memory loading .JPG file :", name);
    unsupported_depth(8 * jpeg.components(), name);
}

}  // namespace

BITMAP *iload_jpg(const char *name) {
    Stream stream = open_stream(name);
    JpegDecoder jpeg(stream->fp);
    check_pixels("JPEG", jpeg.width(), jpeg.height(), name);
    const int depth = 8 * jpeg.components();
    Bitmap bmp(new_bitmap(get_color_depth(), jpeg.width(), jpeg.height()));
    if (!bmp || (depth != 8 && depth != 24 && depth != 32)) {
        const bool made = bmp != nullptr;
        bmp.reset();  // not held while the rows are decoded for nothing
        refuse_after_decode(jpeg, made, name);
    }

    RowConverter converter(depth);
    const auto layout = depth == 24 && writes_directly(bmp.get())
                            ? direct_layout(bitmap_color_depth(bmp.get()), converter.colour())
                            : std::nullopt;
    if (layout)
        decode_direct(jpeg, bmp.get(), *layout);
    else
        decode_rows(jpeg, bmp.get(), converter);
    return bmp.release();
}

}  // namespace zal::loaders
