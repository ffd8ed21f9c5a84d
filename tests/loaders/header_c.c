/* A C game source that includes Allegro's header before the engine's and
 * uses the loaders' results as Allegro objects. */
#include <allegro.h>
#include <zal.h>

int width_from_c(const char *name) {
    BITMAP *bmp = iload_bitmap(name);
    int width = bmp ? bmp->w : -1;
    if (bmp) destroy_bitmap(bmp);
    return width;
}
