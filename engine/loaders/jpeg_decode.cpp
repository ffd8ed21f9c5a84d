// Driving libjpeg over a stdio stream; libjpeg's fatal errors become panics.
#include "jpeg_decoder.h"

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

}  // namespace zal::loaders
