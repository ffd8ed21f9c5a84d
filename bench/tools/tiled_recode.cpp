// The TMX that zal map export writes with each layer's CSV data written
// again as base64 of zlib or zstd, as Tiled writes compressed layers: the
// input of the bench's compressed-layer row (bench/tools/run).
//   tiled_recode IN.tmx OUT.tmx zlib|zstd
#include "base64.h"

#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Copies a map line by line, swapping the body of each CSV layer for compressed base64. main
// gathers a layer's rows through add_row as four bytes per tile, packs them with compressed once
// the closing tag is met, and writes the result under a new data tag. An empty string from
// compressed means failure and ends the run with status 1.
std::string compressed(const std::string &raw, const std::string &how) {
    if (how == "zstd") {
        std::string out(ZSTD_compressBound(raw.size()), '\0');
        const size_t size = ZSTD_compress(out.data(), out.size(), raw.data(), raw.size(), 3);
        if (ZSTD_isError(size)) return {};
        out.resize(size);
        return out;
    }
    // Goes in as the buffer's capacity and comes back from compress2 as the length written, hence
    // the resize below.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// A row of CSV tile numbers appended to the layer's little-endian bytes.
void add_row(std::string &raw, const std::string &line) {
    uint32_t n = 0;
    bool in_number = false;
    // The added comma ends a last number that has none after it; after a trailing comma it adds
    // nothing. "1,258" gives 01 00 00 00 02 01 00 00.
    for (const char c : line + ",") {
        if (c >= '0' && c <= '9') {
            n = n * 10 + static_cast<uint32_t>(c - '0');
            in_number = true;
        } else if (in_number) {
            for (int shift = 0; shift < 32; shift += 8) raw += static_cast<char>(n >> shift & 0xFF);
            n = 0;
            in_number = false;
        }
    }
}

}  // namespace

int main(int argc, char **argv) {
    const std::string how = argc == 4 ? argv[3] : "";
    if (how != "zlib" && how != "zstd") {
        std::cerr << "usage: tiled_recode IN.tmx OUT.tmx zlib|zstd\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::ofstream out(argv[2]);
    const std::string csv = "<data encoding=\"csv\">";
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find(csv);
        if (at == std::string::npos) {
            out << line << '\n';
            continue;
        }
        std::string raw;
        while (std::getline(in, line) && line.rfind("</data>", 0) != 0) add_row(raw, line);
        const std::string packed = compressed(raw, how);
        // Even a layer without tiles packs to a few header bytes, so empty can only mean failure.
        if (packed.empty()) {
            std::cerr << "tiled_recode: cannot compress a layer with " << how << "\n";
            return 1;
        }
        // line now holds the closing tag that stopped the inner loop, so it is written back here.
        out << std::string(at, ' ') << "<data encoding=\"base64\" compression=\"" << how << "\">\n   "
            << zal::tiled::base64_encode(packed) << "\n  " << line << '\n';
    }
    // Closing first flushes the buffer, so that a late write error shows in the test below. An
    // input that never opened fails getline without reaching eof.
    out.close();
    if (!in.eof() || !out) {
        std::cerr << "tiled_recode: cannot read " << argv[1] << " or write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
