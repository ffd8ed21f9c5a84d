// makecol for the pixels of one load. Above 8 bits makecol ORs together a
// bit field of each component, so one table per component gives its answer.
// At 8 bits Allegro matches a colour by the top six bits of each component
// only, so each answer is kept for the 6-bit colour it stands for. Neither
// the depth nor the palette can change inside a load.
#pragma once

#include <allegro.h>

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

namespace zal::loaders {

class ColourMaker {
public:
    ColourMaker() {
        if (eight_bits_) return;
        for (int v = 0; v < 256; ++v) {
            red_[static_cast<size_t>(v)] = makecol(v, 0, 0);
            green_[static_cast<size_t>(v)] = makecol(0, v, 0);
            blue_[static_cast<size_t>(v)] = makecol(0, 0, v);
        }
    }

    int operator()(uint8_t r, uint8_t g, uint8_t b) {
        if (!eight_bits_) return red_[r] | green_[g] | blue_[b];
        if (known_.empty()) known_.assign(size_t{1} << 18, unknown);
        uint16_t &c = known_[static_cast<size_t>((r >> 2) << 12 | (g >> 2) << 6 | (b >> 2))];
        if (c == unknown) c = static_cast<uint16_t>(makecol(r, g, b));
        return c;
    }

    // The bit positions of red, green and blue when makecol puts each
    // component whole at a position of its own (24 and 32 bits); none when
    // it drops bits, as at 8, 15 and 16 bits.
    std::optional<std::array<int, 3>> whole_components() const {
        if (eight_bits_) return std::nullopt;
        std::array<int, 3> at{};
        const std::array<const std::array<int, 256> *, 3> tables = {&red_, &green_, &blue_};
        for (size_t c = 0; c < 3; ++c) {
            const std::array<int, 256> &t = *tables[c];
            const auto one = static_cast<unsigned>(t[1]);
            if (!std::has_single_bit(one) || std::countr_zero(one) > 24) return std::nullopt;
            at[c] = std::countr_zero(one);
            for (int v = 0; v < 256; ++v)
                if (t[static_cast<size_t>(v)] != v << at[c]) return std::nullopt;
        }
        return at;
    }

private:
    static constexpr uint16_t unknown = 0xFFFF;
    bool eight_bits_ = get_color_depth() == 8;
    std::array<int, 256> red_{}, green_{}, blue_{};
    std::vector<uint16_t> known_;
};

}  // namespace zal::loaders
