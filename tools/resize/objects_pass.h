// The objects pass (pass 3): the old objects file with every object moved by
// the offsets, saved under the new name.
#pragma once

#include "map_size.h"
#include "objects_file.h"
#include "progress.h"

#include <optional>
#include <string>
#include <vector>

namespace resize {

// Opens the old objects file unless it is given already open. Returns the
// records of the "OBJECTS " lump as moved (none without the lump).
std::vector<MovedObject> objects_pass(const std::string &input, std::optional<ObjectsFile> loaded, Offsets by, const std::string &output,
                  const Progress &progress = print_progress);

}  // namespace resize
