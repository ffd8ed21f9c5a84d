// Fuzz target "jpeg": the JPEG loader through iload_bitmap. Input: a mode
// byte (see use_mode; bit 6 names the file in upper case), then the JPEG
// file.
#include "harness.h"
#include "loader_host.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace fuzz {

namespace {

struct HeaderErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void header_error(j_common_ptr object) { std::longjmp(reinterpret_cast<HeaderErrors *>(object->err)->back, 1); }

void no_message(j_common_ptr, int) {}

// The pixel count the header asks for, or 0 when libjpeg can't read a header
// (the loader then meets the same error and panics).
int64_t stored_pixels(Bytes file) {
    jpeg_decompress_struct object{};
    HeaderErrors errors{};
    object.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = header_error;
    errors.manager.emit_message = no_message;
    jpeg_create_decompress(&object);
    int64_t pixels = 0;
    if (setjmp(errors.back) == 0) {
        jpeg_mem_src(&object, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&object, TRUE);
        pixels = int64_t{object.image_width} * object.image_height;
    }
    jpeg_destroy_decompress(&object);
    return pixels;
}

}  // namespace

void jpeg(Bytes data) {
    Fields in(data);
    const uint8_t mode = in.u8();
    const Bytes file = in.rest();
    if (file.empty() || stored_pixels(file) > max_pixels) return;
    use_mode(mode);
    const std::string name = put_file(mode & 0x40 ? "image.JPG" : "image.jpg", file);
    guarded([&] { const Bitmap bmp(iload_bitmap(name.c_str())); });
}

}  // namespace fuzz
