// load_jpeg: drives libjpeg over a stdio stream and keeps the whole image as
// one buffer of 8-bit components. libjpeg's fatal errors become panics.
#include "loaders.h"
#include "sizes.h"

#include <cstring>

#include <jpeglib.h>

namespace zal::loaders {

namespace {

// Replaces libjpeg's error_exit: reports its message and never returns.
void load_jpeg_error_exit(j_common_ptr object) {
    char buffer[256];
    object->err->format_message(object, buffer);
    osko_panic("Jpeg decompression error:", buffer);
}

struct Decompressor {
    jpeg_decompress_struct object{};
    jpeg_error_mgr errors{};

    Decompressor() {
        object.err = jpeg_std_error(&errors);
        errors.error_exit = load_jpeg_error_exit;
        jpeg_create_decompress(&object);
    }
    ~Decompressor() { jpeg_destroy_decompress(&object); }
    Decompressor(const Decompressor &) = delete;
    Decompressor &operator=(const Decompressor &) = delete;
};

}  // namespace

JpegImage load_jpeg(FILE *stream) {
    Decompressor d;
    jpeg_decompress_struct &object = d.object;
    jpeg_stdio_src(&object, stream);
    jpeg_read_header(&object, TRUE);
    jpeg_calc_output_dimensions(&object);

    JpegImage image;
    image.width = static_cast<int>(object.output_width);
    image.height = static_cast<int>(object.output_height);
    const int64_t pixel_count = int64_t{image.width} * image.height;
    image.pixels.reset(static_cast<uint8_t *>(get_block(pixel_count, object.output_components)));

    jpeg_start_decompress(&object);
    const size_t row_size = size_t{object.output_width} * static_cast<size_t>(object.output_components);
    JSAMPARRAY row = object.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&object), JPOOL_IMAGE,
                                              static_cast<JDIMENSION>(row_size), 1);
    while (object.output_scanline < object.output_height) {
        const size_t y = object.output_scanline;
        jpeg_read_scanlines(&object, row, 1);
        std::memcpy(image.pixels.get() + y * row_size, row[0], row_size);
    }
    image.depth = 8 * object.output_components;
    jpeg_finish_decompress(&object);
    return image;
}

}  // namespace zal::loaders
