// Decoding layer data: CSV numbers, base64, and the three compressions, each
// checked to give exactly the layer's cells.
#include "layer_data.h"

#include "base64.h"

#include <duvazav_bytes.hpp>

#include <zlib.h>
#include <zstd.h>

#include <charconv>
#include <memory>

namespace zal::tiled {

namespace {

Refusal wrong_count(const std::string &where, int64_t got, int64_t cells) {
    return {where + ": the layer holds " + std::to_string(got) + " tiles, the map's size asks for " +
            std::to_string(cells)};
}

std::variant<std::vector<uint32_t>, Refusal> csv(std::string_view text, int64_t cells, const std::string &where) {
    std::vector<uint32_t> gids;
    gids.reserve(static_cast<size_t>(cells));
    const char *p = text.data(), *end = p + text.size();
    while (true) {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
        if (p == end) break;
        uint32_t v = 0;
        const auto [next, error] = std::from_chars(p, end, v);
        if (error != std::errc()) return Refusal{where + ": the CSV data holds something other than a tile number"};
        if (static_cast<int64_t>(gids.size()) == cells) return wrong_count(where, cells + 1, cells);
        gids.push_back(v);
        p = next;
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
        if (p < end && *p == ',') ++p;
    }
    if (static_cast<int64_t>(gids.size()) != cells) return wrong_count(where, static_cast<int64_t>(gids.size()), cells);
    return gids;
}

// zlib's and gzip's streams through inflate; false when the data is not one
// whole stream of exactly out's length.
bool inflate_all(const std::string &in, std::string &out, bool gzip) {
    z_stream z{};
    if (inflateInit2(&z, gzip ? 15 + 16 : 15) != Z_OK) return false;
    const std::unique_ptr<z_stream, int (*)(z_stream *)> end(&z, inflateEnd);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&z, Z_FINISH);
    return status == Z_STREAM_END && z.avail_out == 0;
}

bool unzstd(const std::string &in, std::string &out) {
    const size_t got = ZSTD_decompress(out.data(), out.size(), in.data(), in.size());
    return !ZSTD_isError(got) && got == out.size();
}

}  // namespace

std::variant<std::vector<uint32_t>, Refusal> decode_layer(std::string_view text, const std::string &encoding,
                                                          const std::string &compression, int64_t cells,
                                                          const std::string &where) {
    if (encoding == "csv") return csv(text, cells, where);
    if (encoding != "base64") return Refusal{where + ": unknown layer encoding '" + encoding + "'"};
    auto raw = base64_decode(text);
    if (!raw) return Refusal{where + ": the layer data is not base64"};
    // Four bytes a cell; a map set's cell count keeps this far below 2^32.
    std::string bytes;
    if (compression.empty()) {
        bytes = std::move(*raw);
    } else {
        bytes.assign(static_cast<size_t>(cells) * 4, '\0');
        bool whole = false;
        if (compression == "zlib" || compression == "gzip")
            whole = inflate_all(*raw, bytes, compression == "gzip");
        else if (compression == "zstd")
            whole = unzstd(*raw, bytes);
        else
            return Refusal{where + ": unknown layer compression '" + compression + "'"};
        if (!whole)
            return Refusal{where + ": the " + compression + " data does not hold the layer's " + std::to_string(cells) +
                           " tiles"};
    }
    if (static_cast<int64_t>(bytes.size()) != cells * 4)
        return wrong_count(where, static_cast<int64_t>(bytes.size() / 4), cells);
    std::vector<uint32_t> gids(static_cast<size_t>(cells));
    for (size_t i = 0; i < gids.size(); ++i)
        gids[i] = duvazav::load_little<uint32_t>(reinterpret_cast<const uint8_t *>(bytes.data() + 4 * i));
    return gids;
}

}  // namespace zal::tiled
