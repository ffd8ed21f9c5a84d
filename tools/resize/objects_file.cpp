// The objects file (.mz1) held whole in memory and its records re-based.
#include "objects_file.h"

#include "input_file.h"

#include <zal_maps.h>

#include <algorithm>

namespace {

constexpr uint16_t off_map = 65535;  // a coordinate moved below 0

// Signed 32-bit subtraction as the map format has always done it (wrapping).
int32_t moved(int32_t coordinate, int32_t offset) {
    const auto result = static_cast<int32_t>(static_cast<uint32_t>(coordinate) - static_cast<uint32_t>(offset));
    return result < 0 ? off_map : result;
}

int32_t little_word(std::span<const uint8_t, 4> b) {
    return static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24);
}

}  // namespace

ObjectsFile::ObjectsFile(const std::string &name) {
    const Stream in = open_input(name);
    const int length = ifilelength(in.get());
    if (length > 0) {
        image_ = Block<uint8_t>(length);
        size_ = static_cast<size_t>(std::max(0, iread(image_.cells().data(), length, in.get())));
    }
    lookup_ = FindWadEntry(image_.cells().data(), size_, ZAL_OBJECTS_LUMP, &lump_, &magic_);
}

void ObjectsFile::rebase(Offsets by) {
    const std::span<uint8_t> image = image_.cells().first(size_);
    // A count the file doesn't hold reads as -1 and touches nothing.
    if (!has_objects_lump() || lump_ < 0 || lump_ + 4 > static_cast<int64_t>(size_)) return;
    const int32_t count = little_word(image.subspan(static_cast<size_t>(lump_)).first<4>());
    int64_t at = lump_ + ZAL_OBJECTS_HEAD_SIZE;
    for (int32_t i = 0; i < count && at + ZAL_OBJECT_RECORD_SIZE <= static_cast<int64_t>(size_);
         ++i, at += ZAL_OBJECT_ENTRY_SIZE) {
        unsigned char *record = image.subspan(static_cast<size_t>(at), ZAL_OBJECT_RECORD_SIZE).data();
        OBJECT object{};
        unpack_OBJECT(&object, record);
        object.x = moved(object.x, by.x);
        object.y = moved(object.y, by.y);
        pack_OBJECT(&object, record);
    }
}
