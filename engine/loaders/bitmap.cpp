// iload_bitmap: picks the image decoder from the first known extension found
// anywhere in the name.
#include "loaders.h"

#include <zal_loaders.h>

#include <cstring>

namespace {

using Decoder = BITMAP *(*)(const char *);

struct Extension {
    const char *text;
    Decoder decoder;
};

// Searched in this order, case-sensitively: lower case wins over upper case.
constexpr Extension extensions[] = {
    {".cel", zal::loaders::iload_cel}, {".pcx", zal::loaders::iload_pcx}, {".jpg", zal::loaders::iload_jpg},
    {".CEL", zal::loaders::iload_cel}, {".PCX", zal::loaders::iload_pcx}, {".JPG", zal::loaders::iload_jpg},
};

}  // namespace

extern "C" BITMAP *iload_bitmap(const char *name) {
    for (const Extension &e : extensions)
        if (std::strstr(name, e.text)) return e.decoder(name);
    return nullptr;
}
