// Fuzz target "objects": the lump lookup on a stream (GetWadEntry) and in
// memory (FindWadEntry), which must agree, and the objects pass of resize,
// which must keep the file's length. Input: the X and Y offsets (4 bytes
// each), a lump name (8 bytes, a zero byte ends it early), then the .mz1
// file.
#include "harness.h"

#include "input_file.h"
#include "objects_pass.h"

#include <zal_maps.h>

#include <climits>
#include <filesystem>
#include <optional>

namespace fuzz {

void objects(Bytes data) {
    Fields in(data);
    const Offsets by{in.i32(), in.i32()};
    char name[9] = {};
    std::ranges::copy(in.take(8), name);
    const Bytes file = in.rest();
    const std::string old_name = put_file("old.mz1", file);
    const std::string new_name = work_folder() + "/new.mz1";

    int64_t position = 0;
    uint32_t magic = 0;
    const int found = FindWadEntry(file.data(), file.size(), name, &position, &magic);
    guarded([&] {
        const Stream stream = open_input(old_name);
        const int on_stream = GetWadEntry(stream.get(), name);
        expect(found >= 0, "GetWadEntry took a magic that FindWadEntry refuses");
        expect(on_stream == found, "GetWadEntry and FindWadEntry disagree");
        if (found == 1 && position >= 0 && position <= INT_MAX)
            expect(itell(stream.get()) == position, "GetWadEntry left the stream away from the lump");
    });

    std::filesystem::remove(new_name);
    guarded([&] {
        objects_pass(old_name, std::nullopt, by, new_name);
        expect(std::filesystem::file_size(new_name) == file.size(), "the objects pass changed the file's length");
    });
}

}  // namespace fuzz
