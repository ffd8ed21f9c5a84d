// Loader benchmarks at 32 bits per pixel, each loader against a plain
// reference that does the least the format needs into a buffer treated as
// the loader's own (pcx_/cel_/jpeg_/wav_..._vs_plain ones), and against the
// first round's references: Allegro's readers, libjpeg's default decode and
// our PCX loader for CEL. Each first checks that both sides give the same
// pixels or sound wherever the formats define the same result.
// Usage: loaders_bench [benchmark flags] [inputs folder]
#include "allegro_guards.h"
#include "cel_reference.h"
#include "jpeg_reference.h"
#include "pcx_reference.h"
#include "side_by_side.h"
#include "wav_reference.h"

#include <allegro.h>
#include <zal_loaders.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

constexpr uint32_t transparent = 0xFF00FF;

// The bitmap's pixels equal the reference's, outside the bits in ignore.
bool same_pixels(BITMAP *bmp, const Buffer &ref, uint32_t ignore = 0) {
    if (!bmp || !ref.get() || static_cast<size_t>(bmp->w) != ref.width || static_cast<size_t>(bmp->h) != ref.height)
        return false;
    for (size_t y = 0; y < ref.height; ++y) {
        const auto *ours = reinterpret_cast<const uint32_t *>(bmp->line[y]);
        for (size_t x = 0; x < ref.width; ++x)
            if (ours[x] != (ref.row(y)[x] & ~ignore)) return false;
    }
    return true;
}

// Our 16-bit words are the file's with the top bit flipped.
bool same_sound(const SAMPLE *s, const Buffer &data) {
    if (!s || s->bits != 16 || data.size != s->len * (s->stereo ? 4u : 2u)) return false;
    const auto *ours = static_cast<const uint16_t *>(s->data);
    const auto *file = reinterpret_cast<const uint16_t *>(data.get());
    for (size_t i = 0; i < data.size / 2; ++i)
        if (ours[i] != (file[i] ^ 0x8000)) return false;
    return true;
}

// Peak resident memory of one load in a child process, beyond that of a
// child that loads nothing, in MB.
template <class Load> double peak_mb(Load load) {
    const auto peak = [](auto work) {
        const pid_t pid = fork();
        if (pid == 0) {
            work();
            _exit(0);
        }
        rusage usage{};
        int status = 0;
        wait4(pid, &status, 0, &usage);
        return static_cast<double>(usage.ru_maxrss) * 1024;
    };
    return (peak([&] { auto result = load(); }) - peak([] {})) / 1e6;
}

// The memory counters: our peak beyond an idle process and the result's own
// size, both in MB.
template <class Load> void memory_counters(benchmark::State &state, Load load, double result_bytes) {
    state.counters["peak_MB"] = peak_mb(load);
    state.counters["result_MB"] = result_bytes / 1e6;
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

void pcx_plain(benchmark::State &state, const char *name, double target) {
    auto ours = ours_bitmap(input(name));
    auto theirs = [path = input(name)] { return plain_pcx(path.c_str(), transparent); };
    if (!same_pixels(ours().get(), theirs())) return state.SkipWithError("pixels differ");
    side_by_side(state, ours, theirs, target);
    memory_counters(state, ours, 4.0 * 4096 * 4096);
}

// libjpeg-turbo writes 0xFF in the fourth byte, which the loader clears.
void jpeg_plain(benchmark::State &state) {
    const J_COLOR_SPACE space = _rgb_r_shift_32 == 16 ? JCS_EXT_BGRX : JCS_EXT_RGBX;
    auto ours = ours_bitmap(input("picture.jpg"));
    auto theirs = [path = input("picture.jpg"), space] { return libjpeg_rgbx(path.c_str(), space); };
    if (!same_pixels(ours().get(), theirs(), 0xFF000000)) return state.SkipWithError("pixels differ");
    side_by_side(state, ours, theirs, 1.05);
    memory_counters(state, ours, 4.0 * 4096 * 4096);
}

void wave_plain(benchmark::State &state) {
    auto ours = [path = input("sound.wav")] { return Sample(iload_wav(path.c_str())); };
    auto theirs = [path = input("sound.wav")] { return read_wave_data(path.c_str()); };
    if (!same_sound(ours().get(), theirs())) return state.SkipWithError("samples differ");
    side_by_side(state, ours, theirs, 1.2);
    memory_counters(state, ours, 1e8);
}

void cel_plain(benchmark::State &state) {
    auto ours = ours_bitmap(input("indexed.cel"));
    auto theirs = [path = input("indexed.cel")] { return plain_cel(path.c_str(), transparent); };
    if (!same_pixels(ours().get(), theirs())) return state.SkipWithError("pixels differ");
    side_by_side(state, ours, theirs, 1.2);
    memory_counters(state, ours, 4.0 * 4096 * 4096);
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
    zal_transparent = transparent;

    // Allegro's reader takes the 8-bit palette down to 6 bits per component
    // and our loader does not, so only the 24-bit images must be equal.
    add(
        "pcx_8bit_vs_plain", [](benchmark::State &s) { pcx_plain(s, "indexed.pcx", 1.0); }, 15);
    add(
        "pcx_24bit_vs_plain", [](benchmark::State &s) { pcx_plain(s, "truecolor.pcx", 1.1); }, 15);
    add("jpeg_vs_libjpeg_rgbx", jpeg_plain, 15);
    add("wav_vs_read", wave_plain, 9);
    add("cel_vs_read_and_table", cel_plain, 15);
    add(
        "pcx_8bit_vs_load_pcx", [](benchmark::State &s) { pcx(s, "indexed.pcx", false); }, 15);
    add(
        "pcx_24bit_vs_load_pcx", [](benchmark::State &s) { pcx(s, "truecolor.pcx", true); }, 15);
    add("jpeg_vs_libjpeg_decode", jpeg, 15);
    add("wav_vs_load_wav", wave, 9);
    add("cel_vs_pcx_loader", cel, 15);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
