// PCX run-length decoding: a byte below 0xC0 stands for itself; a byte of
// 0xC0 or more repeats the following byte (its low six bits) times.
#include "pcx_rle.h"

#include "loaders.h"

#include <algorithm>

namespace zal::loaders {

size_t PcxRle::decode(std::span<const uint8_t> &coded, std::span<uint8_t> out) {
    size_t in = 0, produced = 0;
    // Writes what fits of a run and gives back the part that does not.
    const auto repeat = [&](uint8_t value, size_t count) {
        const size_t n = std::min(count, out.size() - produced);
        for (size_t k = 0; k < n; ++k) out[produced + k] = value;
        produced += n;
        return count - n;
    };
    if (has_waiting_ && !coded.empty()) {
        has_waiting_ = false;
        value_ = coded[in++];
        run_ = waiting_;
    }
    run_ = repeat(value_, run_);
    // While a longest run fits with room to spare, a literal is one store
    // and a run one fixed span of 64 bytes (longer than any run) of its
    // value, moving on by its true length: no loop of unknown length per
    // run. What lands past the run is written again later.
    constexpr size_t wide = 64;
    while (produced + wide <= out.size() && in + 2 <= coded.size()) {
        const uint8_t b = coded[in];
        if (b < 0xC0) {
            out[produced++] = b;
            ++in;
        } else {
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(produced), wide, coded[in + 1]);
            produced += b & 0x3F;
            in += 2;
        }
    }
    while (produced < out.size() && in < coded.size()) {
        const uint8_t b = coded[in++];
        if (b < 0xC0) {
            out[produced++] = b;
        } else if (in == coded.size()) {
            waiting_ = b & 0x3F;
            has_waiting_ = true;
        } else {
            value_ = coded[in++];
            run_ = repeat(value_, b & 0x3F);
        }
    }
    coded = coded.subspan(in);
    return produced;
}

void PcxRle::finish_with_zeros(std::span<uint8_t> out) {
    if (has_waiting_) {
        value_ = 0;
        run_ = waiting_;
        has_waiting_ = false;
    }
    const size_t n = std::min(run_, out.size());
    std::fill_n(out.begin(), n, value_);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), uint8_t{0});
    run_ -= n;
}

void unpack_pcx_rle(std::span<const uint8_t> coded, std::span<uint8_t> out) {
    PcxRle rle;
    const size_t produced = rle.decode(coded, out);
    rle.finish_with_zeros(out.subspan(produced));
}

}  // namespace zal::loaders
