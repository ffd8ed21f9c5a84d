// The game's side of the asset loaders for their fuzz targets: Allegro
// without drivers, a colour depth and transparent value chosen by the input,
// and owners for what the loaders return.
#pragma once

#include <allegro.h>
#include <zal.h>

#include <cstdint>
#include <memory>

namespace fuzz {

// Low bits: the depth (8, 15, 16, 24 or 32 bits); top bit: a magenta
// transparent value instead of 0. Sets Allegro and the loader globals.
void use_mode(uint8_t mode);

struct BitmapDestroyer {
    void operator()(BITMAP *bmp) const { destroy_bitmap(bmp); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDestroyer>;

struct SampleDestroyer {
    void operator()(SAMPLE *sample) const { destroy_sample(sample); }
};
using Sample = std::unique_ptr<SAMPLE, SampleDestroyer>;

}  // namespace fuzz
