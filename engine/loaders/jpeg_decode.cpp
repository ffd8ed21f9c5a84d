// Driving libjpeg over a stdio stream; libjpeg's fatal errors become panics.
#include "jpeg_decoder.h"

#include "sizes.h"

namespace zal::loaders {

namespace {

// Replaces libjpeg's error_exit: reports its message and never returns.
void load_jpeg_error_exit(j_common_ptr object) {
    char buffer[256];
    object->err->format_message(object, buffer);
    osko_panic("Jpeg decompression error:", buffer);
}

}  // namespace

JpegDecoder::JpegDecoder(FILE *stream) {
    object_.err = jpeg_std_error(&errors_);
    errors_.error_exit = load_jpeg_error_exit;
    jpeg_create_decompress(&object_);
    created_.object = &object_;
    jpeg_stdio_src(&object_, stream);
    jpeg_read_header(&object_, TRUE);
    jpeg_calc_output_dimensions(&object_);
}

void JpegDecoder::output_as(J_COLOR_SPACE space) {
    object_.out_color_space = space;
    jpeg_calc_output_dimensions(&object_);
}

void JpegDecoder::start() { jpeg_start_decompress(&object_); }

size_t JpegDecoder::read_rows(std::span<JSAMPROW> rows) {
    return jpeg_read_scanlines(&object_, rows.data(), static_cast<JDIMENSION>(rows.size()));
}

void JpegDecoder::finish() { jpeg_finish_decompress(&object_); }

JpegImage load_jpeg(JpegDecoder &decoder) {
    JpegImage image;
    image.width = decoder.width();
    image.height = decoder.height();
    const int64_t pixel_count = int64_t{image.width} * image.height;
    image.pixels.reset(static_cast<uint8_t *>(get_block(pixel_count, decoder.components())));

    decoder.start();
    const size_t row_size = static_cast<size_t>(image.width) * static_cast<size_t>(decoder.components());
    for (size_t y = 0; y < static_cast<size_t>(image.height);) {
        JSAMPROW row = image.pixels.get() + y * row_size;
        y += decoder.read_rows({&row, 1});
    }
    image.depth = 8 * decoder.components();
    decoder.finish();
    return image;
}

}  // namespace zal::loaders
