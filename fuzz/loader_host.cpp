// Allegro set up as a game would before it loads assets.
#include "loader_host.h"

#include "harness.h"

#include <array>
#include <cerrno>
#include <cstdlib>

namespace fuzz {

namespace {

// A colour cube of six levels per component, then a grey ramp.
const RGB *host_palette() {
    static const std::array<RGB, PAL_SIZE> pal = [] {
        std::array<RGB, PAL_SIZE> p{};
        for (size_t i = 0; i < PAL_SIZE; ++i) {
            const auto level = [](size_t n) { return static_cast<unsigned char>(n * 63 / 5); };
            const auto grey = static_cast<unsigned char>((i - 216) * 63 / 39);
            p[i] = i < 216 ? RGB{level(i / 36), level(i / 6 % 6), level(i % 6), 0} : RGB{grey, grey, grey, 0};
        }
        return p;
    }();
    return pal.data();
}

}  // namespace

void use_mode(uint8_t mode) {
    static const bool started = [] {
        install_allegro(SYSTEM_NONE, &errno, std::atexit);
        return true;
    }();
    (void)started;
    constexpr int depths[] = {8, 15, 16, 24, 32};
    const int depth = depths[(mode & 0x7F) % 5];
    set_color_depth(depth);
    if (depth == 8) select_palette(host_palette());
    zal_bpp = depth;
    zal_transparent = (mode & 0x80) ? makecol(255, 0, 255) : 0;
    zal_max_pixels = max_pixels;
}

}  // namespace fuzz
