// Bounded reader over a file image in memory: every read past the end gives
// 0, and nothing outside the bytes it was given is ever touched.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zal::loaders {

class ByteCursor {
public:
    explicit ByteCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t at(size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }

    // Fills out with the bytes from offset on; the part past the end is 0.
    void copy(size_t offset, std::span<uint8_t> out) const {
        const size_t have = offset < bytes_.size() ? std::min(out.size(), bytes_.size() - offset) : 0;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset < bytes_.size() ? offset : 0),
                    have, out.begin());
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(have), out.end(), uint8_t{0});
    }

private:
    std::span<const uint8_t> bytes_;
};

}  // namespace zal::loaders
