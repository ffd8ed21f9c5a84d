// RFC 4648 base64 both ways, for the binary parts of a map set kept in a
// Tiled map's text and for Tiled's encoded layer data.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zal::tiled {

std::string base64_encode(std::string_view bytes);
// Ignores white space (Tiled indents layer data); none on a bad character or length.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace zal::tiled
