// The objects file (.mz1) held whole in memory, where its "OBJECTS " lump
// lies, and the re-basing of its object records in place.
#pragma once

#include "block.h"
#include "map_size.h"

#include <cstdint>
#include <span>
#include <string>

class ObjectsFile {
public:
    // Reads the whole file; ends the run in the panic of a file that can't
    // be opened.
    explicit ObjectsFile(const std::string &name);

    bool wrong_magic() const { return lookup_ < 0; }
    uint32_t magic() const { return magic_; }
    bool has_objects_lump() const { return lookup_ > 0; }

    // Moves every complete object record of the lump by the offsets: the
    // column less X, the row less Y, and 65535 for a coordinate that would
    // become negative. Reserved words come out as 0.
    void rebase(Offsets by);

    std::span<const uint8_t> bytes() const { return image_.cells().first(size_); }

private:
    Block<uint8_t> image_;
    size_t size_ = 0;
    int lookup_ = 0;
    int64_t lump_ = 0;    // file position of the lump's data
    uint32_t magic_ = 0;  // the word at byte 40 when it is wrong
};
