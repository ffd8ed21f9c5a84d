// Fuzz target "pcx": the run-length decoder on its own, then the PCX loader
// through iload_bitmap, both held against a plain decoder of the format that
// works one byte at a time. Input: a mode byte (see use_mode; bit 6 names the
// file in upper case), the number of bytes for the decoder to produce (2
// bytes), then the PCX file, which is also the decoder's coded input.
// Headers the loader refuses (pixels over the limit, other than 8 bits, lines
// shorter than the width) end in its panic.
#include "harness.h"
#include "loader_host.h"
#include "loaders.h"

#include <vector>

namespace fuzz {

namespace {

// The stream reads a byte past the end of the file as 0xFF.
unsigned byte_or_ff(Bytes file, size_t at) { return at < file.size() ? file[at] : 0xFF; }

int64_t stored_side(Bytes file, size_t at) { return byte_or_ff(file, at) + 256 * byte_or_ff(file, at + 1) + 1; }

// The run-length code as the format defines it: missing coded bytes count as
// 0 and the last run is cut at count.
std::vector<uint8_t> plain_rle(Bytes coded, size_t count) {
    std::vector<uint8_t> out;
    out.reserve(count);
    size_t at = 0;
    const auto next = [&]() -> uint8_t { return at < coded.size() ? coded[at++] : 0; };
    while (out.size() < count) {
        const uint8_t b = next();
        if (b < 0xC0) {
            out.push_back(b);
            continue;
        }
        const size_t run = std::min<size_t>(b & 0x3F, count - out.size());
        out.insert(out.end(), run, next());
    }
    return out;
}

// Every pixel as the loader must draw it: palette colours (index 0
// transparent) for one plane, red, green and blue lines for three; each plane
// of a row is line bytes, of which the first width are pixels.
void expect_pixels(BITMAP *bmp, Bytes file, int planes, size_t line) {
    constexpr size_t header = 128, palette = 768;
    const auto width = static_cast<size_t>(bmp->w);
    const auto height = static_cast<size_t>(bmp->h);
    const std::vector<uint8_t> decoded =
        plain_rle(file.subspan(std::min(header, file.size())), line * height * static_cast<size_t>(planes));
    std::vector<uint8_t> pal(palette, 0);
    const size_t have = std::min(palette, file.size());
    std::copy(file.end() - static_cast<std::ptrdiff_t>(have), file.end(),
              pal.end() - static_cast<std::ptrdiff_t>(have));
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            const size_t row = static_cast<size_t>(planes) * line * y;
            int want;
            if (planes == 1) {
                const uint8_t v = decoded[row + x];
                want = v == 0 ? zal_transparent : makecol(pal[3 * v], pal[3 * v + 1], pal[3 * v + 2]);
            } else {
                want = makecol(decoded[row + x], decoded[row + line + x], decoded[row + 2 * line + x]);
            }
            expect(getpixel(bmp, static_cast<int>(x), static_cast<int>(y)) == want,
                   "the PCX loader drew a pixel other than the file's");
        }
}

}  // namespace

void pcx(Bytes data) {
    Fields in(data);
    const uint8_t mode = in.u8();
    const uint16_t count = in.u16();
    const Bytes file = in.rest();

    std::vector<uint8_t> decoded(count);
    zal::loaders::unpack_pcx_rle(file, decoded);
    expect(decoded == plain_rle(file, count), "unpack_pcx_rle decoded other bytes than the format defines");

    const int64_t planes = byte_or_ff(file, 65) == 3 ? 3 : 1;
    const int64_t width = stored_side(file, 8);
    const int64_t height = stored_side(file, 10);
    const size_t line = byte_or_ff(file, 66) + 256 * byte_or_ff(file, 67);
    use_mode(mode);
    const std::string name = put_file(mode & 0x40 ? "image.PCX" : "image.pcx", file);
    guarded([&] {
        const Bitmap bmp(iload_bitmap(name.c_str()));
        expect(bmp && bmp->w == width && bmp->h == height, "the PCX loader gave no bitmap of the stored size");
        expect_pixels(bmp.get(), file, static_cast<int>(planes), line);
    });
}

}  // namespace fuzz
