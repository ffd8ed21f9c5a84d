// libjpeg's decompression of one image from a stdio stream, a few rows at a
// time, with libjpeg's default output unless a pixel layout is asked for.
// Every libjpeg error is a panic.
#pragma once

#include "loaders.h"

#include <cstdio>
#include <span>

#include <jpeglib.h>

namespace zal::loaders {

class JpegDecoder {
public:
    // Reads the header and works out the output size.
    explicit JpegDecoder(FILE *stream);
    JpegDecoder(const JpegDecoder &) = delete;
    JpegDecoder &operator=(const JpegDecoder &) = delete;

    int width() const { return static_cast<int>(object_.output_width); }
    int height() const { return static_cast<int>(object_.output_height); }
    int components() const { return object_.output_components; }

    // Before start: colour output in another of libjpeg's RGB layouts, with
    // the same values.
    void output_as(J_COLOR_SPACE space);
    void start();
    // Decodes the next rows, as many as libjpeg gives at once, into the
    // first of rows; returns how many.
    size_t read_rows(std::span<JSAMPROW> rows);
    void finish();

private:
    jpeg_decompress_struct object_{};
    jpeg_error_mgr errors_{};
    // Destroys the object once it is created, also when the header read in
    // the constructor ends in a panic that unwinds.
    struct Created {
        jpeg_decompress_struct *object = nullptr;
        ~Created() {
            if (object) jpeg_destroy_decompress(object);
        }
    } created_;
};

}  // namespace zal::loaders
