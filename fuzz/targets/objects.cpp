// Fuzz target "objects": the lump lookup on a stream (GetWadEntry) and in
// memory (FindWadEntry), which must agree, and the objects pass of resize,
// whose copy must differ from the old file only in the moved coordinates and
// the cleared reserved words of the complete records of the "OBJECTS " lump.
// Input: the X and Y offsets (4 bytes
// each), a lump name (8 bytes, a zero byte ends it early), then the .mz1
// file.
#include "harness.h"

#include <resize/input_file.h>
#include <resize/objects_pass.h>

#include <zal_maps.h>

#include <climits>
#include <filesystem>
#include <string>
#include <optional>
#include <variant>

namespace fuzz {

namespace {

// Words 0, 9 to 11, 16 to 18, 22 to 24, 35, 49 and 51 to 54 of a record.
constexpr bool reserved_word(size_t w) {
    return w == 0 || (w >= 9 && w <= 11) || (w >= 16 && w <= 18) || (w >= 22 && w <= 24) || w == 35 || w == 49 ||
           (w >= 51 && w <= 54);
}

uint32_t word_at(Bytes file, size_t at) { return Fields(file.subspan(at)).u32(); }

uint32_t moved(uint32_t coordinate, int32_t offset) {
    const auto result = static_cast<int32_t>(coordinate - static_cast<uint32_t>(offset));
    return result < 0 ? 65535u : static_cast<uint32_t>(result);
}

// The old file with each complete record of the lump re-based.
std::string expected_copy(Bytes file, int64_t lump, resize::Offsets by) {
    std::string copy(file.begin(), file.end());
    if (lump < 0 || static_cast<uint64_t>(lump) + 4 > file.size()) return copy;
    const auto count = static_cast<int32_t>(word_at(file, static_cast<size_t>(lump)));
    size_t at = static_cast<size_t>(lump) + ZAL_OBJECTS_HEAD_SIZE;
    for (int32_t i = 0; i < count && at + ZAL_OBJECT_RECORD_SIZE <= file.size(); ++i, at += ZAL_OBJECT_ENTRY_SIZE)
        for (size_t w = 0; w < ZAL_OBJECT_RECORD_SIZE / 4; ++w) {
            uint32_t value = word_at(file, at + 4 * w);
            if (reserved_word(w)) value = 0;
            if (w == 6) value = moved(value, by.x);
            if (w == 7) value = moved(value, by.y);
            for (size_t b = 0; b < 4; ++b) copy[at + 4 * w + b] = static_cast<char>(value >> (8 * b));
        }
    return copy;
}

}  // namespace

void objects(Bytes data) {
    Fields in(data);
    const resize::Offsets by{in.i32(), in.i32()};
    char name[9] = {};
    std::ranges::copy(in.take(8), name);
    const Bytes file = in.rest();
    const std::string old_name = put_file("old.mz1", file);
    const std::string new_name = work_folder() + "/new.mz1";

    int64_t position = 0;
    uint32_t magic = 0;
    const int found = FindWadEntry(file.data(), file.size(), name, &position, &magic);
    guarded([&] {
        const resize::Stream stream = resize::try_open_input(old_name).value();
        const int on_stream = GetWadEntry(stream.get(), name);
        expect(found >= 0, "GetWadEntry took a magic that FindWadEntry refuses");
        expect(on_stream == found, "GetWadEntry and FindWadEntry disagree");
        if (found != 1) return;
        const bool reachable = position >= 0 && position <= INT_MAX;
        expect(itell(stream.get()) == (reachable ? position : ifilelength(stream.get())),
               "GetWadEntry left the stream away from the lump");
    });

    std::filesystem::remove(new_name);
    // A file without the container fails, with its copy saved unpatched; the
    // core never ends the process.
    const auto moved = resize::objects_pass(old_name, std::nullopt, by, new_name);
    const auto *failure = std::get_if<resize::ResizeError>(&moved);
    expect(!failure || failure->kind == resize::ResizeError::Kind::wrong_wad_magic,
           "the objects pass failed on a file with the container");
    int64_t lump = -1;
    uint32_t ignored = 0;
    if (FindWadEntry(file.data(), file.size(), ZAL_OBJECTS_LUMP, &lump, &ignored) != 1) lump = -1;
    expect(read_back(new_name) == expected_copy(file, lump, by),
           "the objects pass wrote other bytes than the re-based copy");
}

}  // namespace fuzz
