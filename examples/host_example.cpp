// A game-side host of the engine's asset loaders: sets Allegro up without a
// display, tells the loaders the colour depth and transparent colour, and
// loads the images, lightmaps and sounds named on its command line.
//
//   host_example picture.pcx photo.jpg sprite.cel -l light.cel sound.wav
#include <allegro.h>
#include <zal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The two hooks the engine expects from its program. A game would save its
// state in the exit hook and look its objects up in find_id.
extern "C" void osko_userexitfunction(void) { std::puts("host: leaving after a panic"); }
extern "C" OBJECT *find_id(int32_t) { return nullptr; }

namespace {

bool is_sound(const char *name) { return std::strstr(name, ".wav") || std::strstr(name, ".WAV"); }

void show_bitmap(const char *name, BITMAP *bmp, const char *kind) {
    if (!bmp) {
        std::printf("%s: not a CEL, PCX or JPEG name\n", name);
        return;
    }
    std::printf("%s: %s %d x %d at %d bits\n", name, kind, bmp->w, bmp->h, bitmap_color_depth(bmp));
    destroy_bitmap(bmp);  // the caller owns what the loaders return
}

void show_sample(const char *name) {
    SAMPLE *sample = iload_wav(name);
    if (!sample) {
        std::printf("%s: not a wave file of 8 or 16-bit PCM\n", name);
        return;
    }
    std::printf("%s: sound of %lu frames, %d bits, %s, %d Hz\n", name, sample->len, sample->bits,
                sample->stereo ? "stereo" : "mono", sample->freq);
    destroy_sample(sample);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::puts("usage: host_example [-l lightmap.cel] image-or-sound...");
        return 1;
    }
    // No display, sound or input drivers: the loaders need only memory bitmaps.
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) return 1;
    set_color_depth(32);
    zal_bpp = 32;                            // must match set_color_depth
    zal_transparent = makecol(255, 0, 255);  // Allegro's magic pink

    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-l") == 0 && i + 1 < argc) {
            ++i;
            show_bitmap(argv[i], load_lightmap(argv[i]), "lightmap");
        } else if (is_sound(argv[i])) {
            show_sample(argv[i]);
        } else {
            show_bitmap(argv[i], iload_bitmap(argv[i]), "image");
        }
    }
    return 0;
}
