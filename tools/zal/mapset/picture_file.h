// A map picture written as a PNG file.
#pragma once

#include "drawing.h"

#include <optional>
#include <span>
#include <string>

namespace zal::mapset {

// A message when the picture is over the size bounds or the file cannot be
// written; the file is then left as it was, unless only the sync of its
// folder failed after the picture took its place.
std::optional<std::string> write_picture(const Picture &picture, const std::string &path);

// The first of `files` that a picture written to `path` would take the place
// of: the same file by another name or link, or the same name of a file not
// yet made. Empty names are passed over.
std::optional<std::string> replaced_file(std::span<const std::string> files, const std::string &path);

}  // namespace zal::mapset
