// makecol for the pixels of one load. At 8 bits Allegro matches a colour by
// the top six bits of each component only, so each answer is kept for the
// 6-bit colour it stands for; the palette cannot change inside a load.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <vector>

namespace zal::loaders {

class ColourMaker {
public:
    int operator()(int r, int g, int b) {
        if (!eight_bits_) return makecol(r, g, b);
        if (known_.empty()) known_.assign(size_t{1} << 18, unknown);
        uint16_t &c = known_[static_cast<size_t>((r >> 2) << 12 | (g >> 2) << 6 | (b >> 2))];
        if (c == unknown) c = static_cast<uint16_t>(makecol(r, g, b));
        return c;
    }

private:
    static constexpr uint16_t unknown = 0xFFFF;
    bool eight_bits_ = get_color_depth() == 8;
    std::vector<uint16_t> known_;
};

}  // namespace zal::loaders
