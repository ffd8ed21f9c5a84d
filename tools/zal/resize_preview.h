// The picture of a planned resize: the old map with the new map's frame on
// it and the objects that would leave the map marked, for `zal resize
// --preview`.
#pragma once

#include <resize/resize_plan.h>

#include <optional>
#include <string>

namespace zal {

// A message when the picture would take the place of one of the files of
// the old or the new map set.
std::optional<std::string> refuse_preview_name(const std::string &input_base, const std::string &output_base,
                                               const std::string &path);

// Writes the picture at `scale` pixels a cell (0: the largest of 8 down to 1
// that keeps within the picture bounds); a message when it can't be.
std::optional<std::string> write_resize_preview(const resize::ResizePlan &plan, const std::string &path, int scale);

}  // namespace zal
