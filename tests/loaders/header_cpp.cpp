// A C++ game source that includes Allegro's header before the engine's and
// uses the loaders' results as Allegro objects.
#include <allegro.h>
#include <zal.h>

#include <type_traits>

static_assert(std::is_same_v<decltype(iload_bitmap("")), BITMAP *>);
static_assert(std::is_same_v<decltype(iload_wav("")), SAMPLE *>);

extern "C" int width_from_cpp(const char *name) {
    BITMAP *bmp = load_lightmap(name);
    const int width = bmp->w;
    destroy_bitmap(bmp);
    return width;
}
