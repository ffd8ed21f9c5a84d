// A tile layer's data in the encodings Tiled writes, decoded as it is read
// straight into the layer's cells: CSV, or base64 of little-endian 32-bit
// tile numbers, plain or compressed with zlib, gzip or zstd.
#pragma once

#include "base64.h"
#include "layer_cells.h"
#include "tiled_map.h"

#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zal::tiled {

class LayerDecoder {
public:
    // encoding "csv" or "base64"; compression "", "zlib", "gzip" or "zstd";
    // where names the data in messages.
    LayerDecoder(LayerCells &cells, const std::string &encoding, const std::string &compression, std::string where);
    // A refusal for an unknown encoding or compression.
    std::optional<Refusal> refused() const { return refusal_; }
    // The data's text, piece by piece; the first refusal stays.
    void feed(std::string_view text);
    // The end of the data: a refusal when it does not end whole.
    std::optional<Refusal> finish();

private:
    enum class Kind { csv, plain, zlib, zstd };
    void csv(std::string_view text);
    void bytes(const uint8_t *data, size_t size);
    void inflated(const uint8_t *data, size_t size);
    void refuse(const std::string &what);

    LayerCells &cells_;
    Kind kind_ = Kind::csv;
    std::string compression_, where_;
    std::optional<Refusal> refusal_;
    // CSV: the number being read.
    uint64_t number_ = 0;
    bool in_number_ = false;
    // base64, then the four bytes of a tile number.
    Base64Decoder base64_;
    uint8_t staged_[1 << 16];
    size_t staged_size_ = 0;
    uint32_t gid_ = 0;
    int gid_bytes_ = 0;
    // The compressions' streams and whether each reached its end.
    std::unique_ptr<z_stream, void (*)(z_stream *)> zlib_{nullptr, [](z_stream *z) {
                                                              inflateEnd(z);
                                                              delete z;
                                                          }};
    std::unique_ptr<ZSTD_DStream, size_t (*)(ZSTD_DStream *)> zstd_{nullptr, ZSTD_freeDStream};
    bool ended_ = false;
    size_t zstd_left_ = 0;
};

}  // namespace zal::tiled
