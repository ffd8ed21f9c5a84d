// An old layer's cells where they lie in their open file: the tile grid and
// the two byte layers, as a plan holds them until its passes copy them.
#pragma once

#include <resize/input_file.h>
#include <resize/map_size.h>

#include <cstdint>

namespace resize {

// Cells past the end of the file read as 0.
struct OldLayer {
    InputFile file;
    int64_t cells_at;  // file position of cell 0
    MapSize size;
    int cell_bytes;
};

}  // namespace resize
