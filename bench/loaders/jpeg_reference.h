// The JPEG reference: libjpeg's own decode of a file into a plain buffer of
// RGB rows, with its default settings and nothing after it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

namespace loaderbench {

struct JpegBuffer {
    std::unique_ptr<uint8_t[]> pixels;
    size_t width = 0, height = 0, components = 0;
    const uint8_t *get() const { return pixels.get(); }
};

inline JpegBuffer libjpeg_decode(const char *path) {
    JpegBuffer out;
    FILE *file = std::fopen(path, "rb");
    if (!file) return out;
    jpeg_decompress_struct object{};
    jpeg_error_mgr errors{};
    object.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&object);
    jpeg_stdio_src(&object, file);
    jpeg_read_header(&object, TRUE);
    jpeg_start_decompress(&object);
    out.width = object.output_width;
    out.height = object.output_height;
    out.components = static_cast<size_t>(object.output_components);
    const size_t row_size = out.width * out.components;
    out.pixels.reset(new uint8_t[row_size * out.height]);
    while (object.output_scanline < object.output_height) {
        JSAMPROW row = out.pixels.get() + row_size * object.output_scanline;
        jpeg_read_scanlines(&object, &row, 1);
    }
    jpeg_finish_decompress(&object);
    jpeg_destroy_decompress(&object);
    std::fclose(file);
    return out;
}

}  // namespace loaderbench
