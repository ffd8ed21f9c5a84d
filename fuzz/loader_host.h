// The game's side of the asset loaders for their fuzz targets: Allegro
// without drivers, a colour depth and transparent value chosen by the input,
// and owners for what the loaders return.
#pragma once

#include <allegro.h>
#include <zal.h>

#include "allegro_guards.h"

#include <cstdint>

namespace fuzz {

// Low bits: the depth (8, 15, 16, 24 or 32 bits); top bit: a magenta
// transparent value instead of 0. Sets Allegro and the loader globals, the
// pixel limit to max_pixels.
void use_mode(uint8_t mode);

using zal::loaders::Bitmap;
using zal::loaders::Sample;

}  // namespace fuzz
