// The objects pass (pass 3): the old objects file with every object moved by
// the offsets, saved under the new name.
#pragma once

#include <resize/map_size.h>
#include <resize/objects_file.h>
#include <resize/progress.h>
#include <resize/resize_error.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace resize {

// Opens the old objects file unless it is given already open. Gives the
// records of the "OBJECTS " lump as moved (none without the lump), or the
// failure it met; a file without the WAD container fails once its copy is
// saved, unpatched, as the lump lookup on the copy would leave it.
std::variant<std::vector<MovedObject>, ResizeError> objects_pass(const std::string &input,
                                                                 std::optional<ObjectsFile> loaded, Offsets by,
                                                                 const std::string &output,
                                                                 const Progress &progress = no_progress);

}  // namespace resize
