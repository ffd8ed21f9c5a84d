// Fuzz target "pcx": the run-length decoder on its own, then the PCX loader
// through iload_bitmap. Input: a mode byte (see use_mode; bit 6 names the
// file in upper case), the number of bytes for the decoder to produce (2
// bytes), then the PCX file, which is also the decoder's coded input.
#include "harness.h"
#include "loader_host.h"
#include "loaders.h"

#include <vector>

namespace fuzz {

namespace {

// The stream reads a byte past the end of the file as 0xFF.
unsigned byte_or_ff(Bytes file, size_t at) { return at < file.size() ? file[at] : 0xFF; }

int64_t stored_side(Bytes file, size_t at) { return byte_or_ff(file, at) + 256 * byte_or_ff(file, at + 1) + 1; }

}  // namespace

void pcx(Bytes data) {
    Fields in(data);
    const uint8_t mode = in.u8();
    const uint16_t count = in.u16();
    const Bytes file = in.rest();

    std::vector<uint8_t> decoded(count);
    zal::loaders::unpack_pcx_rle(file, decoded);

    const int64_t planes = byte_or_ff(file, 65) == 3 ? 3 : 1;
    const int64_t width = stored_side(file, 8);
    const int64_t height = stored_side(file, 10);
    if (width * height * planes > max_pixels) return;
    use_mode(mode);
    const std::string name = put_file(mode & 0x40 ? "image.PCX" : "image.pcx", file);
    guarded([&] {
        const Bitmap bmp(iload_bitmap(name.c_str()));
        expect(bmp && bmp->w == width && bmp->h == height, "the PCX loader gave no bitmap of the stored size");
    });
}

}  // namespace fuzz
