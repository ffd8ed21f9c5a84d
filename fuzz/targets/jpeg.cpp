// Fuzz target "jpeg": the JPEG loader through iload_bitmap. Input: a mode
// byte (see use_mode; bit 6 names the file in upper case), then the JPEG
// file. Headers over the pixel limit are the loader's own refusal.
#include "harness.h"
#include "loader_host.h"

namespace fuzz {

void jpeg(Bytes data) {
    Fields in(data);
    const uint8_t mode = in.u8();
    const Bytes file = in.rest();
    if (file.empty()) return;
    use_mode(mode);
    const std::string name = put_file(mode & 0x40 ? "image.JPG" : "image.jpg", file);
    guarded([&] { const Bitmap bmp(iload_bitmap(name.c_str())); });
}

}  // namespace fuzz
