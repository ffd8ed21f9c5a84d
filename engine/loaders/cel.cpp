// iload_cel: a CEL image at the current colour depth. Pixels of value 0 are
// transparent; at 8 bits the file's colours are matched to the host palette.
#include "allegro_guards.h"
#include "cel_file.h"
#include "loaders.h"
#include "pixel_rows.h"
#include "sizes.h"

#include <zal_loaders.h>

#include <algorithm>
#include <vector>

namespace zal::loaders {

namespace {

// Each row's pixels through lut into the bitmap.
void draw_rows(BITMAP *bmp, CelFile &cel, const int lut[PAL_SIZE]) {
    const auto width = static_cast<size_t>(cel.width);
    std::vector<uint8_t> row(width);
    std::vector<int> values(width);
    for (int y = 0; y < cel.height; ++y) {
        cel.next_row(row);
        draw_row(bmp, y, values, [&](auto out) {
            for (size_t x = 0; x < width; ++x) out[x] = static_cast<typename decltype(out)::value_type>(lut[row[x]]);
        });
    }
}

// The file's palette, components as stored (0 to 63 in a sound file).
void read_palette(const CelFile &cel, PALETTE pal) {
    for (size_t i = 0; i < PAL_SIZE; ++i) {
        const size_t at = cel_palette_offset + 3 * i;
        pal[i].r = cel.header[at];
        pal[i].g = cel.header[at + 1];
        pal[i].b = cel.header[at + 2];
        pal[i].filler = 0;
    }
}

// The palette to select for blit's conversions: components above 63 are cut
// to 63, the top of the range Allegro's conversion tables cover.
struct SelectablePalette {
    PALETTE pal;
    explicit SelectablePalette(const PALETTE file) {
        for (size_t i = 0; i < PAL_SIZE; ++i)
            pal[i] = RGB{std::min<uint8_t>(file[i].r, 63), std::min<uint8_t>(file[i].g, 63),
                         std::min<uint8_t>(file[i].b, 63), 0};
    }
};

// Above 8 bits (or when the game did not ask for 8): each row goes through an
// 8-bit staging bitmap and blit converts it through the file's palette.
void convert_rows(BITMAP *bmp, CelFile &cel, const PALETTE pal, const char *name) {
    const SelectablePalette selectable(pal);
    PaletteSelection selection(selectable.pal);
    Bitmap staging(new_bitmap(8, cel.width, 2));
    if (!staging) osko_panic("Create icb failed for image", name);
    const std::span<uint8_t> row(staging->line[0], static_cast<size_t>(cel.width));
    for (int y = 0; y < cel.height; ++y) {
        cel.next_row(row);
        blit(staging.get(), bmp, 0, 0, 0, y, cel.width, 1);
        for (int x = 0; x < cel.width; ++x)
            if (row[static_cast<size_t>(x)] == 0) putpixel(bmp, x, y, zal_transparent);
    }
}

// Above 8 bits, where rows may be stored straight: each pixel value is what
// blit gives for it through the file's palette (one blit of all 256 values
// tells), 0 is transparent, and every pixel is written, so no clearing.
void convert_rows_by_table(BITMAP *bmp, CelFile &cel, const PALETTE pal, const char *name) {
    int lut[PAL_SIZE];
    {
        const SelectablePalette selectable(pal);
        PaletteSelection selection(selectable.pal);
        Bitmap indices(new_bitmap(8, PAL_SIZE, 1));
        Bitmap colours(new_bitmap(bitmap_color_depth(bmp), PAL_SIZE, 1));
        if (!indices || !colours) osko_panic("Create icb failed for image", name);
        for (int v = 0; v < PAL_SIZE; ++v) indices->line[0][v] = static_cast<uint8_t>(v);
        blit(indices.get(), colours.get(), 0, 0, 0, 0, PAL_SIZE, 1);
        for (int v = 0; v < PAL_SIZE; ++v) lut[v] = getpixel(colours.get(), v, 0);
    }
    lut[0] = zal_transparent;
    draw_rows(bmp, cel, lut);
}

// At 8 bits: each file colour becomes the nearest entry of the host's own
// palette, raised to 1 where that is entry 0, which stays for transparency.
// A transparent pixel stays zal_transparent whatever its value: remapping it
// as a colour would make it opaque when zal_transparent is not 0.
void remap_rows(BITMAP *bmp, CelFile &cel, const PALETTE pal) {
    int lut[PAL_SIZE];
    lut[0] = zal_transparent;
    for (size_t v = 1; v < PAL_SIZE; ++v) {
        // The components go to makecol as stored, unscaled.
        const int c = makecol(pal[v].r, pal[v].g, pal[v].b);
        lut[v] = c != 0 ? c : 1;
    }
    draw_rows(bmp, cel, lut);
}

}  // namespace

BITMAP *iload_cel(const char *name) {
    CelFile cel(name);
    PALETTE pal;
    read_palette(cel, pal);
    Bitmap bmp(new_bitmap(get_color_depth(), cel.width, cel.height));
    if (!bmp) osko_panic("Create bitmap failed for image", name);
    if (zal_bpp == 8 && bitmap_color_depth(bmp.get()) == 8) {
        clear_to_color(bmp.get(), zal_transparent);
        remap_rows(bmp.get(), cel, pal);
    } else if (writes_directly(bmp.get())) {
        convert_rows_by_table(bmp.get(), cel, pal, name);
    } else {
        clear_to_color(bmp.get(), zal_transparent);
        convert_rows(bmp.get(), cel, pal, name);
    }
    return bmp.release();
}

}  // namespace zal::loaders
