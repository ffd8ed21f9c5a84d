// Writes small JPEG files for the tests with libjpeg, of any component count,
// and rewrites the size a file's frame header declares.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <cstdio>

#include <jpeglib.h>

namespace loadertest {

// A baseline JPEG of width x height pixels of components components each
// (greys ramping along the row), in the colour space given.
inline std::string jpeg_bytes(int width, int height, int components, J_COLOR_SPACE space) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char *data = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &data, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = components;
    c.in_color_space = space;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width * components));
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<unsigned char>(10 + 7 * i);
    JSAMPROW rows[1] = {row.data()};
    while (c.next_scanline < c.image_height) jpeg_write_scanlines(&c, rows, 1);
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string out(reinterpret_cast<char *>(data), size);
    std::free(data);
    return out;
}

// The same file with its baseline frame header declaring another size: the
// coded data then ends long before the image does, as in a file cut short.
inline std::string declaring(std::string jpeg, int width, int height) {
    const size_t sof = jpeg.find("\xFF\xC0");
    if (sof == std::string::npos) return jpeg;
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height & 0xFF);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

}  // namespace loadertest
