// Fuzz target "cel": a CEL file loaded as an image through iload_bitmap and
// as a lightmap. Input: a mode byte (see use_mode; bit 6 names the file in
// upper case), then the CEL file. Headers over the pixel limit are the
// loaders' own refusal.
#include "harness.h"
#include "loader_host.h"

namespace fuzz {

void cel(Bytes data) {
    Fields in(data);
    const uint8_t mode = in.u8();
    const Bytes file = in.rest();
    Fields header(file.subspan(std::min<size_t>(file.size(), 2)));
    const int64_t width = header.u16();
    const int64_t height = header.u16();
    use_mode(mode);
    const std::string name = put_file(mode & 0x40 ? "image.CEL" : "image.cel", file);
    guarded([&] {
        const Bitmap bmp(iload_bitmap(name.c_str()));
        expect(bmp && bmp->w == width && bmp->h == height, "the CEL loader gave no bitmap of the stored size");
    });
    guarded([&] {
        const Bitmap bmp(load_lightmap(name.c_str()));
        expect(bmp && bitmap_color_depth(bmp.get()) == 8 && bmp->w == width && bmp->h == height,
               "the lightmap loader gave no 8-bit bitmap of the stored size");
    });
}

}  // namespace fuzz
