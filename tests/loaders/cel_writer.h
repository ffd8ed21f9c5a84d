// Writes CEL files for the tests: magic, width, height, a 256-entry palette
// of 0 to 63 components at byte 32 and one byte per pixel from byte 800.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace loadertest {

struct CelColour {
    uint8_t r, g, b;
};
using CelPalette = std::array<CelColour, 256>;

inline std::string cel_bytes(int width, int height, const std::vector<uint8_t> &pixels, const CelPalette &pal) {
    std::string out(800, '\0');
    out[0] = '\x19';
    out[1] = '\x91';
    out[2] = static_cast<char>(width & 0xFF);
    out[3] = static_cast<char>(width >> 8);
    out[4] = static_cast<char>(height & 0xFF);
    out[5] = static_cast<char>(height >> 8);
    for (size_t i = 0; i < pal.size(); ++i) {
        out[32 + 3 * i] = static_cast<char>(pal[i].r);
        out[33 + 3 * i] = static_cast<char>(pal[i].g);
        out[34 + 3 * i] = static_cast<char>(pal[i].b);
    }
    out.append(pixels.begin(), pixels.end());
    return out;
}

}  // namespace loadertest
