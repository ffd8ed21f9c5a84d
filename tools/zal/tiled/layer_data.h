// A tile layer's data in the encodings Tiled writes: CSV, or base64 of
// little-endian 32-bit tile numbers, plain or compressed with zlib, gzip or
// zstd.
#pragma once

#include "tiled_map.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zal::tiled {

// cells: how many numbers the layer must hold; where names the data in the
// message.
std::variant<std::vector<uint32_t>, Refusal> decode_layer(std::string_view text, const std::string &encoding,
                                                          const std::string &compression, int64_t cells,
                                                          const std::string &where);

}  // namespace zal::tiled
