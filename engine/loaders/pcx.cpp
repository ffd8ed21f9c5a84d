// iload_pcx: an 8-bit PCX image with one plane (palette indices, 0
// transparent) or three planes (red, green and blue lines) at the current
// colour depth.
#include "allegro_guards.h"
#include "colour_maker.h"
#include "loaders.h"
#include "pcx_rows.h"
#include "pixel_rows.h"
#include "sizes.h"

#include <zal_loaders.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace zal::loaders {

namespace {

constexpr int header_size = 128;
constexpr int palette_size = 768;
constexpr int read_block_size = 256 * 1024;

// The 256 colours, 0 to 255 each, in the last 768 bytes of the file. A file
// shorter than that has 0 for the bytes that would lie before its start.
std::array<uint8_t, palette_size> read_palette(IFILE *stream) {
    std::array<uint8_t, palette_size> raw{};
    const int have = std::min(ifilelength(stream), palette_size);
    iseek(stream, -have, 2);
    iread(raw.data() + (palette_size - have), have, stream);
    return raw;
}

// Each plane of a decoded row is line bytes long (the header's bytes per
// line, at least the width); the pixels are its first width bytes.
void draw_indexed(BITMAP *bmp, PcxRows &rows, size_t line, const std::array<uint8_t, palette_size> &pal) {
    // makecol of a colour may give 0 here; only index 0 is transparent.
    int lut[256];
    lut[0] = zal_transparent;
    for (size_t v = 1; v < 256; ++v) lut[v] = makecol(pal[3 * v], pal[3 * v + 1], pal[3 * v + 2]);
    const auto width = static_cast<size_t>(bmp->w);
    std::vector<uint8_t> row(line);
    std::vector<int> values(width);
    for (int y = 0; y < bmp->h; ++y) {
        rows.next(row);
        draw_row(bmp, y, values, [&](auto out) {
            for (size_t x = 0; x < width; ++x) out[x] = static_cast<typename decltype(out)::value_type>(lut[row[x]]);
        });
    }
}

// Each decoded row holds the red, then the green, then the blue line.
void draw_rgb(BITMAP *bmp, PcxRows &rows, size_t line) {
    const auto width = static_cast<size_t>(bmp->w);
    std::vector<uint8_t> row(3 * line);
    std::vector<int> values(width);
    ColourMaker colour;
    for (int y = 0; y < bmp->h; ++y) {
        rows.next(row);
        draw_row(bmp, y, values, [&](auto out) {
            for (size_t x = 0; x < width; ++x)
                out[x] =
                    static_cast<typename decltype(out)::value_type>(colour(row[x], row[line + x], row[2 * line + x]));
        });
    }
}

// Ends in a panic in the style of the planes one for a header the loader
// cannot draw: pixels of other than 8 bits, or lines shorter than the width.
void check_layout(int bits, int64_t line, int64_t width, const char *name) {
    if (bits != 8) {
        const std::string detail = std::to_string(bits) + " bits per pixel in file " + name;
        osko_panic("Funny number of bits per pixel in PCX file:", detail.c_str());
    }
    if (line < width) {
        const std::string detail =
            std::to_string(line) + " bytes per line for " + std::to_string(width) + " pixels in file " + name;
        osko_panic("Funny number of bytes per line in PCX file:", detail.c_str());
    }
}

}  // namespace

BITMAP *iload_pcx(const char *name) {
    Stream stream = open_stream(name);
    // The coded data is read a block at a time; a file with none ends in
    // M_get's panic for its size.
    const int block_size = std::min(ifilelength(stream.get()) - header_size, read_block_size);
    Block<uint8_t> block(static_cast<uint8_t *>(M_get(1, block_size)));

    iseek(stream.get(), 3, 0);
    const int bits = igetc(stream.get());
    iseek(stream.get(), 8, 0);
    const int64_t width = igetsh_native(stream.get()) + 1;
    const int64_t height = igetsh_native(stream.get()) + 1;
    iseek(stream.get(), 65, 0);
    const int planes = igetc(stream.get());
    const int64_t line = igetsh_native(stream.get());
    if (planes != 1 && planes != 3) {
        const std::string detail = std::to_string(planes) + " planes in file " + name;
        osko_panic("Funny number of bitplanes in PCX file:", detail.c_str());
    }
    check_layout(bits, line, width, name);
    // Rows are stored, and decoded, as bytes-per-line pixels with their
    // padding: those are the pixels the limit counts, so that a long line
    // in a small header cannot make the decode run on for gigabytes.
    check_pixels("PCX", line, height, name);

    Bitmap bmp(new_bitmap(get_color_depth(), width, height));
    if (!bmp) osko_panic("Create bitmap failed for image", name);
    // The rows are decoded one at a time, but an image whose decoded size M_get
    // could not take still ends in its panic.
    check_block(1, line * height * planes);
    const std::span<uint8_t> coded(block.get(), static_cast<size_t>(block_size));

    if (planes == 1) {
        const auto pal = read_palette(stream.get());
        PcxRows rows(stream.get(), coded);
        draw_indexed(bmp.get(), rows, static_cast<size_t>(line), pal);
    } else {
        PcxRows rows(stream.get(), coded);
        draw_rgb(bmp.get(), rows, static_cast<size_t>(line));
    }
    return bmp.release();
}

}  // namespace zal::loaders
