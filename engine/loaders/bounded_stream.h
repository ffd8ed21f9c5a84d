// Bounded reader over an open IFILE: reads stop at the logical end of the
// file (an attached file's host may go on past it) and missing bytes are 0.
#pragma once

#include <duvazav.h>
#include <duvazav_bytes.hpp>

#include <algorithm>
#include <cstdint>
#include <span>

namespace zal::loaders {

class BoundedStream {
public:
    explicit BoundedStream(IFILE *stream) : stream_(stream), left_(ifilelength(stream) - itell(stream)) {}

    bool at_end() const { return left_ <= 0; }
    // The bytes the file still holds.
    int64_t left() const { return std::max<int64_t>(left_, 0); }

    // Reads what the file still holds of out.size() bytes; returns that count.
    size_t read(std::span<uint8_t> out) {
        const auto want = static_cast<int>(std::min(left(), static_cast<int64_t>(out.size())));
        const int got = iread(out.data(), want, stream_);
        left_ = got < want ? 0 : left_ - got;
        std::fill(out.begin() + got, out.end(), uint8_t{0});
        return static_cast<size_t>(got);
    }

    uint16_t u16() {
        uint8_t b[2];
        read(b);
        return duvazav::load_little<uint16_t>(b);
    }

    uint32_t u32() {
        uint8_t b[4];
        read(b);
        return duvazav::load_little<uint32_t>(b);
    }

    // Moves on by count bytes, never past the end; nothing for count <= 0.
    void skip(int64_t count) {
        const int64_t step = std::clamp<int64_t>(count, 0, left());
        iseek(stream_, static_cast<int>(step), 1);
        left_ -= step;
    }

private:
    IFILE *stream_;
    int64_t left_;
};

}  // namespace zal::loaders
