// Shared set-up of the loader tests: Allegro without drivers, the generated
// fixture files, owners for loaded objects and the expected panic frame.
#pragma once

#include <allegro.h>
#include <zal.h>

#include "allegro_guards.h"
#include "testkit.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace loadertest {

// Allegro once per process, without any driver.
inline void start_allegro() {
    static const bool started = [] {
        install_allegro(SYSTEM_NONE, &errno, std::atexit);
        rgb_map = nullptr;
        return true;
    }();
    (void)started;
}

// A colour cube of 6 levels per component and a grey ramp, with index 0
// magenta, the one colour Allegro's best fit may map to index 0.
inline const RGB *host_palette() {
    static const std::array<RGB, PAL_SIZE> pal = [] {
        std::array<RGB, PAL_SIZE> p;
        for (size_t i = 0; i < PAL_SIZE; ++i) {
            const auto level = [](size_t n) { return static_cast<unsigned char>(n * 63 / 5); };
            const auto grey = static_cast<unsigned char>((i - 216) * 63 / 39);
            p[i] = i < 216 ? RGB{level(i / 36), level(i / 6 % 6), level(i % 6), 0} : RGB{grey, grey, grey, 0};
        }
        p[0] = RGB{63, 0, 63, 0};
        return p;
    }();
    return pal.data();
}

// Sets Allegro's colour depth and the loader globals as a game would; at 8
// bits the host palette is selected.
inline void use_depth(int depth, int transparent) {
    start_allegro();
    set_color_depth(depth);
    if (depth == 8) select_palette(host_palette());
    zal_bpp = depth;
    zal_transparent = transparent;
}

// Allegro's bit positions of red, green and blue at 24 or 32 bits, moved
// for the life of the object as a display driver may set them.
class ComponentShifts {
public:
    ComponentShifts(int depth, int r, int g, int b)
        : at_(depth == 24 ? std::array<int *, 3>{&_rgb_r_shift_24, &_rgb_g_shift_24, &_rgb_b_shift_24}
                          : std::array<int *, 3>{&_rgb_r_shift_32, &_rgb_g_shift_32, &_rgb_b_shift_32}),
          saved_{*at_[0], *at_[1], *at_[2]} {
        *at_[0] = r;
        *at_[1] = g;
        *at_[2] = b;
    }
    ~ComponentShifts() {
        for (size_t i = 0; i < 3; ++i) *at_[i] = saved_[i];
    }
    ComponentShifts(const ComponentShifts &) = delete;
    ComponentShifts &operator=(const ComponentShifts &) = delete;

private:
    std::array<int *, 3> at_;
    std::array<int, 3> saved_;
};

// zal_max_pixels set as a game may set it, for the life of the object.
class PixelLimit {
public:
    explicit PixelLimit(int64_t limit) : saved_(zal_max_pixels) { zal_max_pixels = limit; }
    ~PixelLimit() { zal_max_pixels = saved_; }
    PixelLimit(const PixelLimit &) = delete;
    PixelLimit &operator=(const PixelLimit &) = delete;

private:
    int64_t saved_;
};

// A load run in a child process, with what it printed, its exit status, its
// peak resident memory and its time.
struct Measured {
    int status = -1;
    std::string out;
    int64_t peak_bytes = 0;
    double seconds = 0;
};

template <class Load> Measured measure_in_child(Load load) {
    std::fflush(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        load();
        std::fflush(nullptr);
        _exit(0);
    }
    close(out[1]);
    Measured m;
    m.out = testkit::drain(out[0]);
    close(out[0]);
    int raw = 0;
    rusage usage{};
    wait4(pid, &raw, 0, &usage);
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.status = testkit::decode_status(raw);
    m.peak_bytes = int64_t{usage.ru_maxrss} * 1024;
    return m;
}

inline std::string fixture(const std::string &name) { return std::string(LOADER_FIXTURES) + "/" + name; }

using zal::loaders::Bitmap;
using zal::loaders::Sample;

using testkit::panic_frame;

// Runs a load that must panic and checks the frame and the exit status.
template <class Load> void expect_panic(Load load, const std::string &message, const std::string &detail) {
    const testkit::Outcome o = testkit::in_child([&] { load(); });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, panic_frame(message, detail));
}

}  // namespace loadertest
