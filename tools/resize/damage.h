// Old files that hold less than their layout asks for: a tile grid file cut
// inside its header record or shorter than its size, a byte layer shorter
// than the map, an objects file whose lump directory or "OBJECTS " lump runs
// past its end. A run reads what such a file lacks as 0 (or finds no lump),
// so the new map would no longer show that anything was missing.
#pragma once

#include <resize/map_file.h>
#include <resize/objects_file.h>
#include <resize/old_layer.h>
#include <resize/resize_plan.h>

#include <string>
#include <vector>

namespace resize {

// One entry per damaged file, in the order of the passes.
std::vector<DamagedFile> find_damage(const std::string &input_base, const OldMap &map, const OldLayer &rooftops,
                                     const ObjectsFile &objects, const OldLayer &lightmaps);

}  // namespace resize
