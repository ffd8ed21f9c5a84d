// Writes rows of pixel values into a bitmap with the result putpixel gives,
// straight into the row memory where that is the same thing.
#pragma once

#include <cstdint>
#include <span>

struct BITMAP;

namespace zal::loaders {

// True when a pixel value stored straight into the bitmap's row memory is
// what putpixel would do: a whole memory bitmap in the solid drawing mode.
bool writes_directly(BITMAP *bmp);

// values holds one pixel value per column of the row, at the bitmap's depth.
void put_row(BITMAP *bmp, int y, std::span<const int> values);

// Row y's memory as 32-bit pixels where writing a value there is what
// put_row would do (a 32-bit bitmap that writes directly); otherwise empty.
// Writing there spares a pass through a row of values.
std::span<uint32_t> row32(BITMAP *bmp, int y);

// Fills row y with convert(values), a function filling a span of pixel
// values (uint32_t or int) at the bitmap's depth: straight into the row's
// memory where row32 gives it, else through values and put_row.
template <class Convert> void draw_row(BITMAP *bmp, int y, std::span<int> values, Convert convert) {
    const std::span<uint32_t> line = row32(bmp, y);
    if (!line.empty()) return convert(line);
    convert(values);
    put_row(bmp, y, values);
}

}  // namespace zal::loaders
