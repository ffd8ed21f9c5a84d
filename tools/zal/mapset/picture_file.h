// A map picture written as a PNG file.
#pragma once

#include "drawing.h"

#include <optional>
#include <string>

namespace zal::mapset {

// A message when the picture is over the size bounds or the file cannot be
// written; the file is then left as it was.
std::optional<std::string> write_picture(const Picture &picture, const std::string &path);

}  // namespace zal::mapset
