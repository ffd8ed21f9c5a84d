// The two globals that the game program sets before it loads images.
#include <zal_loaders.h>

extern "C" {

int32_t zal_bpp = 0;
int32_t zal_transparent = 0;

}
