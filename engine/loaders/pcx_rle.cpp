// PCX run-length decoding: a byte below 0xC0 stands for itself; a byte of
// 0xC0 or more repeats the following byte (its low six bits) times.
#include "byte_cursor.h"
#include "loaders.h"

#include <algorithm>

namespace zal::loaders {

void unpack_pcx_rle(std::span<const uint8_t> coded, std::span<uint8_t> out) {
    ByteCursor in(coded);
    size_t produced = 0;
    while (produced < out.size()) {
        const uint8_t b = in.next();
        if (b < 0xC0) {
            out[produced++] = b;
            continue;
        }
        const size_t run = std::min<size_t>(b & 0x3F, out.size() - produced);
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(produced), run, in.next());
        produced += run;
    }
}

}  // namespace zal::loaders
