// The map sets of the Tiled tests, zal's export and import on them with
// both streams, Tiled's own conversion between TMX and TMJ, and layer
// data in the encodings Tiled writes.
#pragma once

#include "map_set.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>
#include <zstd.h>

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

// Layer data bytes compressed as Tiled does: "zlib", "gzip" or "zstd".
inline std::string compressed(const std::string &raw, const std::string &how) {
    if (how == "zstd") {
        std::string out(ZSTD_compressBound(raw.size()), '\0');
        out.resize(ZSTD_compress(out.data(), out.size(), raw.data(), raw.size(), 3));
        return out;
    }
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, how == "gzip" ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, static_cast<uLong>(raw.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The light layer of Tiled's TMJ in that encoding; Tiled then writes every
// layer so.
inline void encode_light(const std::string &tmj, const std::string &out, const std::string &compression) {
    auto doc = nlohmann::json::parse(testkit::read_file(tmj));
    for (auto &layer : doc["layers"]) {
        if (layer["name"] != "light") continue;
        std::string raw;
        for (const auto &gid : layer["data"]) map_bytes::put32(raw, gid.get<uint32_t>());
        layer["data"] = base64(compression.empty() ? raw : compressed(raw, compression));
        layer["encoding"] = "base64";
        if (!compression.empty()) layer["compression"] = compression;
    }
    testkit::write_file(out, doc.dump());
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
