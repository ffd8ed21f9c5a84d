// Writes a CEL file of an 8-bit PCX image: the same palette indices, and the
// palette in the 0 to 63 components Allegro's PCX reader gives.
// Usage: make_cel <image.pcx> <image.cel>
#include "cel_writer.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_cel <image.pcx> <image.cel>\n");
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_color_depth(8);
    // load_pcx sets only the entries the file holds (16 in the header when
    // it has no palette at its end); the rest stay 0, so a file always
    // gives the same bytes.
    PALETTE pal{};
    BITMAP *bmp = load_pcx(argv[1], pal);
    if (!bmp || bitmap_color_depth(bmp) != 8) {
        std::fprintf(stderr, "make_cel: %s is no 8-bit PCX file\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(bmp->w) * static_cast<size_t>(bmp->h));
    for (int y = 0; y < bmp->h; ++y) pixels.insert(pixels.end(), bmp->line[y], bmp->line[y] + bmp->w);
    loadertest::CelPalette cel_pal;
    for (size_t i = 0; i < cel_pal.size(); ++i)
        cel_pal[i] = {static_cast<uint8_t>(pal[i].r), static_cast<uint8_t>(pal[i].g), static_cast<uint8_t>(pal[i].b)};
    std::ofstream(argv[2], std::ios::binary) << loadertest::cel_bytes(bmp->w, bmp->h, pixels, cel_pal);
    destroy_bitmap(bmp);
    return 0;
}
