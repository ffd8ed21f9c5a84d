// Allocation and bitmap creation for sizes worked out in 64 bits, so that a
// size no int can hold never wraps into a short buffer.
#pragma once

#include <cstdint>

struct BITMAP;

namespace zal::loaders {

// Ends in M_get's out-of-memory panic, with the true figure, for a request
// beyond what M_get can take; a block of such a size is never made.
void check_block(int64_t quantity, int64_t size);

// Ends in the panic "Image too large in <format> file:" for an image of more
// pixels than zal_max_pixels; called on the header's size before anything
// of that size is allocated.
void check_pixels(const char *format, int64_t width, int64_t height, const char *name);

// M_get(quantity, size), after check_block.
void *get_block(int64_t quantity, int64_t size);

// create_bitmap_ex(depth, width, height), or none when the bitmap's memory
// would not fit Allegro's int arithmetic.
BITMAP *new_bitmap(int depth, int64_t width, int64_t height);

}  // namespace zal::loaders
