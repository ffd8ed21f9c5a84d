// The decoders behind iload_bitmap, shared between the loader files and
// their tests.
#pragma once

#include "support_guards.h"

#include <cstdint>
#include <cstdio>
#include <span>

struct BITMAP;

namespace zal::loaders {

BITMAP *iload_cel(const char *name);
BITMAP *iload_pcx(const char *name);
BITMAP *iload_jpg(const char *name);

// Decodes PCX run-length data until out is full. Missing coded bytes count
// as 0 and a run is cut at the end of out.
void unpack_pcx_rle(std::span<const uint8_t> coded, std::span<uint8_t> out);

}  // namespace zal::loaders
