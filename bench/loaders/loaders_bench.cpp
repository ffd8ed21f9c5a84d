// Loader benchmarks at 32 bits per pixel: the PCX, JPEG and wave loaders
// against Allegro's and libjpeg's own readers, and the CEL loader against
// the PCX loader on the same 8-bit image. Each first checks that both sides
// agree wherever the formats define the same result.
// Usage: loaders_bench [benchmark flags] [inputs folder]
#include "allegro_guards.h"
#include "jpeg_reference.h"
#include "side_by_side.h"

#include <allegro.h>
#include <zal_loaders.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace loaderbench;

using zal::loaders::Bitmap;
using zal::loaders::Sample;

std::string inputs = LOADER_BENCH_INPUTS;

std::string input(const char *name) { return inputs + "/" + name; }

bool same_pixels(BITMAP *a, BITMAP *b) {
    if (!a || !b || a->w != b->w || a->h != b->h || bitmap_color_depth(a) != 32 || bitmap_color_depth(b) != 32)
        return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(a->line[y], b->line[y], 4 * static_cast<size_t>(a->w)) != 0) return false;
    return true;
}

// Every pixel is makecol of libjpeg's own RGB values.
bool same_colours(BITMAP *bmp, const JpegBuffer &rgb) {
    if (!bmp || !rgb.get() || rgb.components != 3 || static_cast<size_t>(bmp->w) != rgb.width ||
        static_cast<size_t>(bmp->h) != rgb.height)
        return false;
    const uint8_t *p = rgb.get();
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x, p += 3)
            if (reinterpret_cast<const uint32_t *>(bmp->line[y])[x] != static_cast<uint32_t>(makecol(p[0], p[1], p[2])))
                return false;
    return true;
}

bool same_sound(const SAMPLE *a, const SAMPLE *b) {
    if (!a || !b || a->bits != b->bits || a->stereo != b->stereo || a->freq != b->freq || a->len != b->len)
        return false;
    const size_t bytes = a->len * (a->stereo ? 2u : 1u) * (a->bits / 8u);
    return std::memcmp(a->data, b->data, bytes) == 0;
}

auto ours_bitmap(std::string path) {
    return [path] { return Bitmap(iload_bitmap(path.c_str())); };
}

auto allegro_pcx(std::string path) {
    return [path] {
        PALETTE pal;
        return Bitmap(load_pcx(path.c_str(), pal));
    };
}

void pcx(benchmark::State &state, const char *name, bool check) {
    auto ours = ours_bitmap(input(name));
    auto theirs = allegro_pcx(input(name));
    if (check && !same_pixels(ours().get(), theirs().get())) return state.SkipWithError("pixels differ");
    side_by_side(state, ours, theirs, 0.5);
}

void jpeg(benchmark::State &state) {
    auto ours = ours_bitmap(input("picture.jpg"));
    auto theirs = [path = input("picture.jpg")] { return libjpeg_decode(path.c_str()); };
    if (!same_colours(ours().get(), theirs())) return state.SkipWithError("pixels differ");
    side_by_side(state, ours, theirs, 1.3);
}

void wave(benchmark::State &state) {
    auto ours = [path = input("sound.wav")] { return Sample(iload_wav(path.c_str())); };
    auto theirs = [path = input("sound.wav")] { return Sample(load_wav(path.c_str())); };
    if (!same_sound(ours().get(), theirs().get())) return state.SkipWithError("samples differ");
    side_by_side(state, ours, theirs, 0.3);
}

void cel(benchmark::State &state) {
    side_by_side(state, ours_bitmap(input("indexed.cel")), ours_bitmap(input("indexed.pcx")), 1.0);
}

void add(const char *name, void (*run)(benchmark::State &), int rounds) {
    benchmark::RegisterBenchmark(name, run)->Iterations(rounds)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) inputs = argv[1];
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_color_depth(32);
    zal_bpp = 32;
    zal_transparent = 0xFF00FF;

    // Allegro's reader takes the 8-bit palette down to 6 bits per component
    // and our loader does not, so only the 24-bit images must be equal.
    add("pcx_8bit_vs_load_pcx", [](benchmark::State &s) { pcx(s, "indexed.pcx", false); }, 15);
    add("pcx_24bit_vs_load_pcx", [](benchmark::State &s) { pcx(s, "truecolor.pcx", true); }, 15);
    add("jpeg_vs_libjpeg_decode", jpeg, 15);
    add("wav_vs_load_wav", wave, 9);
    add("cel_vs_pcx_loader", cel, 15);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
