// Writes rows of pixel values into a bitmap with the result putpixel gives,
// straight into the row memory where that is the same thing.
#pragma once

#include <span>

struct BITMAP;

namespace zal::loaders {

// True when a pixel value stored straight into the bitmap's row memory is
// what putpixel would do: a whole memory bitmap in the solid drawing mode.
bool writes_directly(BITMAP *bmp);

// values holds one pixel value per column of the row, at the bitmap's depth.
void put_row(BITMAP *bmp, int y, std::span<const int> values);

}  // namespace zal::loaders
