// Owners for Allegro objects inside a load: bitmaps, samples, and the
// palette selection that unselect_palette undoes.
#pragma once

#include <allegro.h>

#include <memory>

namespace zal::loaders {

struct BitmapDestroyer {
    void operator()(BITMAP *bmp) const { destroy_bitmap(bmp); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDestroyer>;

struct SampleDestroyer {
    void operator()(SAMPLE *sample) const { destroy_sample(sample); }
};
using Sample = std::unique_ptr<SAMPLE, SampleDestroyer>;

// Colour conversions use this palette until the end of the scope.
class PaletteSelection {
public:
    explicit PaletteSelection(const RGB *palette) { select_palette(palette); }
    ~PaletteSelection() { unselect_palette(); }
    PaletteSelection(const PaletteSelection &) = delete;
    PaletteSelection &operator=(const PaletteSelection &) = delete;
};

}  // namespace zal::loaders
