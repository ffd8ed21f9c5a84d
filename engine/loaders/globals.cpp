// The globals that the game program sets before it loads images.
#include <zal_loaders.h>

extern "C" {

int32_t zal_bpp = 0;
int32_t zal_transparent = 0;
int64_t zal_max_pixels = int64_t{8192} * 8192;
}
