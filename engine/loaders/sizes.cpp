// Checked sizes for the loaders' buffers and bitmaps.
#include "sizes.h"

#include "huge_pages.h"

#include <allegro.h>
#include <duvazav.h>
#include <zal_loaders.h>

#include <climits>
#include <cstdio>
#include <string>

namespace zal::loaders {

void check_block(int64_t quantity, int64_t size) {
    if (quantity <= INT_MAX && size <= INT_MAX) return;
    // What M_get would have tried: quantity + 1 elements of size bytes.
    char detail[32];
    std::snprintf(detail, sizeof detail, "%lld bytes", static_cast<long long>((quantity + 1) * size));
    osko_panic("M_get() - Out of memory requesting: ", detail);
}

void check_pixels(const char *format, int64_t width, int64_t height, const char *name) {
    if (width * height <= zal_max_pixels) return;
    const std::string message = std::string("Image too large in ") + format + " file:";
    const std::string detail = std::to_string(width) + " x " + std::to_string(height) + " pixels in file " + name +
                               ", more than zal_max_pixels (" + std::to_string(zal_max_pixels) + ")";
    osko_panic(message.c_str(), detail.c_str());
}

void *get_block(int64_t quantity, int64_t size) {
    check_block(quantity, size);
    return M_get(static_cast<int>(quantity), static_cast<int>(size));
}

BITMAP *new_bitmap(int depth, int64_t width, int64_t height) {
    // Allegro sizes the pixel memory as width * height * bytes per pixel in an
    // int, with one byte of padding at 24 bits.
    if (width < 0 || height < 0 || width > INT_MAX || height > INT_MAX) return nullptr;
    const int64_t bytes = width * height * ((depth + 7) / 8) + (depth == 24 ? 1 : 0);
    if (bytes > INT_MAX) return nullptr;
    BITMAP *bmp = create_bitmap_ex(depth, static_cast<int>(width), static_cast<int>(height));
    if (bmp) prefer_huge_pages(bmp->dat, static_cast<size_t>(bytes));
    return bmp;
}

}  // namespace zal::loaders
