// The old objects file (.mz1), where its "OBJECTS " lump lies, and the
// writing of its copy with the object records re-based.
#pragma once

#include <resize/input_file.h>
#include <resize/map_size.h>

#include <zal_map_set.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace resize {

class SafeOutput;  // the core's own writer of an output

// An object record of the lump, with its position before and after the move.
struct MovedObject {
    int32_t id;
    int32_t old_x, old_y;
    int32_t new_x, new_y;
};

class ObjectsFile {
public:
    // Opens the file and looks up the lump; fails on a file that can't be
    // opened, and on one of 2 GiB or more.
    explicit ObjectsFile(const std::string &name);
    // The same for a file already open.
    ObjectsFile(Stream in, const std::string &name);

    bool wrong_magic() const { return lump_.wrong_magic(); }
    uint32_t magic() const { return lump_.lookup.magic; }
    bool has_objects_lump() const { return lump_.found(); }
    const InputFile &file() const { return file_; }

    // Whether the lump directory, and the "OBJECTS " lump with all the
    // entries its count gives, lie inside the file.
    bool directory_in_file() const { return lump_.directory_in_file; }
    bool lump_in_file() const;

    // The file byte for byte.
    void write_copy(SafeOutput &out) const;
    // The file with every complete object record of the lump moved by the
    // offsets: the column less X, the row less Y, and 65535 for a coordinate
    // that would become negative. Reserved words come out as 0. Returns the
    // records as moved_objects gives them, gathered on the way.
    std::vector<MovedObject> write_rebased(Offsets by, SafeOutput &out) const;

    // The complete records of the lump, each moved by the offsets as
    // write_rebased moves it.
    std::vector<MovedObject> moved_objects(Offsets by) const;

private:
    struct Records {
        int64_t first = 0;  // file position of the first record
        int64_t count = 0;
    };
    Records records() const;
    template <typename Visit, typename Write> void each_block(Records r, Visit visit, Write write) const;

    InputFile file_;
    zal::maps::ObjectsLump lump_;
};

}  // namespace resize
