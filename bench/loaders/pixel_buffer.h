// The references' results: 32-bit pixels (or sound bytes) in one block that
// gets the same treatment as the loaders' bitmaps and samples: a fresh
// malloc and the same huge-page hint, written once.
#pragma once

#include "huge_pages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace loaderbench {

struct FreeBlock {
    void operator()(void *p) const { std::free(p); }
};

struct Buffer {
    std::unique_ptr<uint8_t[], FreeBlock> bytes;
    size_t size = 0;
    size_t width = 0, height = 0;  // for pixels
    const uint8_t *get() const { return bytes.get(); }
    uint32_t *row(size_t y) const { return reinterpret_cast<uint32_t *>(bytes.get()) + y * width; }
};

inline Buffer new_buffer(size_t size) {
    Buffer b;
    b.bytes.reset(static_cast<uint8_t *>(std::malloc(size)));
    b.size = size;
    zal::loaders::prefer_huge_pages(b.bytes.get(), size);
    return b;
}

inline Buffer new_pixels(size_t width, size_t height) {
    Buffer b = new_buffer(4 * width * height);
    b.width = width;
    b.height = height;
    return b;
}

}  // namespace loaderbench
