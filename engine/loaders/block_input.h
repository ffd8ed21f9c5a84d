// An open IFILE read a block at a time through a buffer the caller owns:
// the bytes of the current block are served as spans or copied out, and
// past the logical end of the file there is nothing (copies get 0).
#pragma once

#include "bounded_stream.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace zal::loaders {

class BlockInput {
public:
    // Reads from the stream's position on through block.
    BlockInput(IFILE *stream, std::span<uint8_t> block) : in_(stream), block_(block) {}

    // The bytes read and not yet used, reading the next block when none are
    // left; empty at the end of the file.
    std::span<const uint8_t> available() {
        if (have_.empty() && !in_.at_end()) have_ = block_.first(in_.read(block_));
        return have_;
    }

    // Marks count bytes of available() as used.
    void use(size_t count) { have_ = have_.subspan(count); }

    // Fills out with the next bytes; the part past the end of the file is 0.
    void read(std::span<uint8_t> out) {
        while (!out.empty()) {
            const std::span<const uint8_t> have = available();
            if (have.empty()) return std::fill(out.begin(), out.end(), uint8_t{0});
            const size_t n = std::min(out.size(), have.size());
            std::copy_n(have.begin(), n, out.begin());
            use(n);
            out = out.subspan(n);
        }
    }

private:
    BoundedStream in_;
    std::span<uint8_t> block_;
    std::span<const uint8_t> have_;
};

}  // namespace zal::loaders
