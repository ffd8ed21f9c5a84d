// load_lightmap: a CEL file's pixel bytes as an 8-bit bitmap of light values;
// 0 is raised to 1 and the palette block is ignored.
#include "allegro_guards.h"
#include "cel_file.h"
#include "sizes.h"

#include <zal_loaders.h>

#include <algorithm>

using namespace zal::loaders;

extern "C" BITMAP *load_lightmap(const char *name) {
    CelFile cel(name);
    PaletteSelection selection(default_palette);
    Bitmap bmp(new_bitmap(8, cel.width, cel.height));
    if (!bmp) osko_panic("Create bitmap failed for image", name);
    for (int y = 0; y < cel.height; ++y) {
        const std::span<uint8_t> row(bmp->line[y], static_cast<size_t>(cel.width));
        cel.next_row(row);
        std::replace(row.begin(), row.end(), uint8_t{0}, uint8_t{1});
    }
    return bmp.release();
}
