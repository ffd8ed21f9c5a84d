// The grid copy of the three layers: new cell (x, y) receives old cell
// (x + X, y + Y) where that cell lies inside the old layer, and every other
// cell is 0. The new cells are written straight into the new file in file
// order; rows that lie one after another in both files go as one range
// copied by the kernel, other rows as the pieces of one write from a mapping
// of the old file, and long runs of zeros are left as holes.
#pragma once

#include "safe_output.h"

#include <resize/map_size.h>
#include <resize/old_layer.h>

namespace resize {

void copy_grid(const OldLayer &from, MapSize to_size, Offsets at, SafeOutput &out);

}  // namespace resize
