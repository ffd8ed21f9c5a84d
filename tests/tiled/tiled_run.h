// The map sets of the Tiled tests, zal's export and import on them with
// both streams, and Tiled's own conversion between TMX and TMJ.
#pragma once

#include "map_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tiled_test {

inline const char *const extensions[] = {".map", ".mz1", ".mz2", ".mz3"};

inline testkit::Outcome zal(const std::vector<std::string> &args, const std::string &cwd = "") {
    return testkit::in_child(
        [&] {
            if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
            std::vector<char *> argv{const_cast<char *>(ZAL_PATH)};
            for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(ZAL_PATH, argv.data());
            _exit(127);
        },
        "", true);
}

inline bool have_tiled() { return std::system("command -v tiled > /dev/null 2>&1") == 0; }

// tiled --export-map FORMAT IN OUT, headless; true when it wrote OUT.
inline bool tiled_convert(const std::string &format, const std::string &in, const std::string &out) {
    const auto o = testkit::in_child(
        [&] {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            execlp("tiled", "tiled", "--export-map", format.c_str(), in.c_str(), out.c_str(),
                   static_cast<char *>(nullptr));
            _exit(127);
        },
        "", true);
    return o.status == 0 && std::filesystem::exists(out);
}

// RFC 4648 base64, for layer data written as Tiled writes it.
inline std::string base64(const std::string &bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        const size_t held = std::min<size_t>(3, bytes.size() - i);
        for (size_t k = 0; k < 4; ++k) out += k <= held ? digits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// The four files of a set, for comparing whole.
inline std::vector<std::string> files_of(const std::string &base) {
    std::vector<std::string> files;
    for (const char *e : extensions) files.push_back(testkit::read_file(base + e));
    return files;
}

inline map_set::Grid grid(int32_t width, int32_t height, std::vector<map_set::Placed> objects, uint32_t seed) {
    map_set::Grid g{width, height, {}, {}, {}, std::move(objects)};
    uint32_t r = seed;
    const auto next = [&r] { return r = r * 1103515245u + 12345u, r >> 8; };
    for (int64_t i = 0; i < int64_t{width} * height; ++i) {
        g.tiles.push_back(static_cast<uint16_t>(next() % 3000));
        g.roofs.push_back(static_cast<uint8_t>(next() % 3 == 0 ? 0 : next()));
        g.lights.push_back(static_cast<uint8_t>(next()));
    }
    return g;
}

}  // namespace tiled_test
