// Writes PCX headers for the tests: a 128-byte ZSoft header of 8-bit pixels
// by default, for coded data to follow.
#pragma once

#include <string>

namespace loadertest {

// A 128-byte header of a ZSoft PCX file; coded data follows. Lines are as
// long as the width unless told.
inline std::string pcx_header(int width, int height, int planes, int bits = 8, int line = -1) {
    if (line < 0) line = width;
    std::string h(128, '\0');
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = static_cast<char>(bits);
    h[8] = static_cast<char>((width - 1) & 0xFF);
    h[9] = static_cast<char>((width - 1) >> 8);
    h[10] = static_cast<char>((height - 1) & 0xFF);
    h[11] = static_cast<char>((height - 1) >> 8);
    h[65] = static_cast<char>(planes);
    h[66] = static_cast<char>(line & 0xFF);
    h[67] = static_cast<char>(line >> 8);
    return h;
}

}  // namespace loadertest
