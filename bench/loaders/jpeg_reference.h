// The JPEG references: libjpeg-turbo decoding a file straight into 32-bit
// pixels of the bitmap's byte order (its extended colour spaces), into a
// buffer treated as the loader's bitmap; and the first round's reference,
// libjpeg's default decode into a plain RGB buffer.
#pragma once

#include "pixel_buffer.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace loaderbench {

// Decodes with libjpeg's defaults, or into space when it is given, all rows
// at once into rows_of(width, height, components).
template <class Rows> auto libjpeg_into(const char *path, J_COLOR_SPACE space, Rows rows_of) {
    FILE *file = std::fopen(path, "rb");
    jpeg_decompress_struct object{};
    jpeg_error_mgr errors{};
    object.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&object);
    jpeg_stdio_src(&object, file);
    jpeg_read_header(&object, TRUE);
    if (space != JCS_UNKNOWN) object.out_color_space = space;
    jpeg_start_decompress(&object);
    auto out = rows_of(object.output_width, object.output_height, static_cast<size_t>(object.output_components));
    std::vector<JSAMPROW> lines(object.output_height);
    for (size_t y = 0; y < lines.size(); ++y) lines[y] = out.line(y);
    while (object.output_scanline < object.output_height)
        jpeg_read_scanlines(&object, lines.data() + object.output_scanline,
                            object.output_height - object.output_scanline);
    jpeg_finish_decompress(&object);
    jpeg_destroy_decompress(&object);
    std::fclose(file);
    return out;
}

struct JpegBuffer {
    std::unique_ptr<uint8_t[]> pixels;
    size_t width = 0, height = 0, components = 0;
    const uint8_t *get() const { return pixels.get(); }
    uint8_t *line(size_t y) const { return pixels.get() + y * width * components; }
};

// libjpeg's default output (RGB) into a buffer from new[].
inline JpegBuffer libjpeg_decode(const char *path) {
    return libjpeg_into(path, JCS_UNKNOWN, [](size_t w, size_t h, size_t c) {
        return JpegBuffer{std::unique_ptr<uint8_t[]>(new uint8_t[w * h * c]), w, h, c};
    });
}

struct JpegPixels {
    Buffer buffer;
    const uint8_t *get() const { return buffer.get(); }
    uint8_t *line(size_t y) const { return reinterpret_cast<uint8_t *>(buffer.row(y)); }
};

// 32-bit pixels in space (JCS_EXT_BGRX or JCS_EXT_RGBX, as the bitmap has
// them) into a buffer treated as a bitmap.
inline Buffer libjpeg_rgbx(const char *path, J_COLOR_SPACE space) {
    return libjpeg_into(path, space, [](size_t w, size_t h, size_t) { return JpegPixels{new_pixels(w, h)}; }).buffer;
}

}  // namespace loaderbench
