// The old objects file (.mz1) and its copy with the records re-based. The
// records are patched in blocks of whole entries; the bytes around them are
// copied unchanged.
#include "objects_file.h"

#include "failed.h"

#include <zal_maps.h>

#include <climits>

#include <algorithm>
#include <array>
#include <vector>

namespace resize {

namespace {

constexpr uint16_t off_map = 65535;  // a coordinate moved below 0
constexpr int64_t block_size = int64_t{1024} * ZAL_OBJECT_ENTRY_SIZE;  // whole entries

// Signed 32-bit subtraction as the map format has always done it (wrapping).
int32_t moved(int32_t coordinate, int32_t offset) {
    const auto result = static_cast<int32_t>(static_cast<uint32_t>(coordinate) - static_cast<uint32_t>(offset));
    return result < 0 ? off_map : result;
}

int32_t little_word(std::span<const std::byte, 4> b) {
    const auto u = [&](size_t i) { return static_cast<uint32_t>(b[i]); };
    return static_cast<int32_t>(u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24);
}

MovedObject moved_object(const OBJECT &object, Offsets by) {
    return {object.object_id, object.x, object.y, moved(object.x, by.x), moved(object.y, by.y)};
}

MovedObject rebase(std::span<std::byte, ZAL_OBJECT_RECORD_SIZE> record, Offsets by) {
    auto *bytes = reinterpret_cast<unsigned char *>(record.data());
    OBJECT object{};
    unpack_OBJECT(&object, bytes);
    const MovedObject placed = moved_object(object, by);
    object.x = placed.new_x;
    object.y = placed.new_y;
    pack_OBJECT(&object, bytes);
    return placed;
}

// The word at byte 40 decides alone whether the lookup refuses the file.
bool magic_is_wrong(const InputFile &file, uint32_t &magic) {
    std::array<std::byte, ZAL_WAD_START + 4> head{};
    const size_t got = file.read_at(0, head);
    int64_t position = 0;
    return FindWadEntry(reinterpret_cast<const unsigned char *>(head.data()), got, ZAL_OBJECTS_LUMP, &position,
                        &magic) < 0;
}

}  // namespace

ObjectsFile::ObjectsFile(Stream in, const std::string &name) : file_(std::move(in)) {
    // The lump lookup works on a stream, whose positions are 32 bits.
    if (file_.length() > INT32_MAX) fail(objects_too_large(name, file_.length()));
    if (magic_is_wrong(file_, magic_)) {
        lookup_ = -1;
        return;
    }
    lookup_ = GetWadEntry(file_.stream(), ZAL_OBJECTS_LUMP);
    if (has_objects_lump()) lump_ = itell(file_.stream());
}

void ObjectsFile::write_copy(SafeOutput &out) const { out.copy(file_, 0, file_.length()); }

bool ObjectsFile::directory_in_file() const {
    std::array<std::byte, 12> head{};  // magic, lump count, directory offset
    if (file_.read_at(ZAL_WAD_START, head) < head.size()) return false;
    const auto count = static_cast<uint32_t>(little_word(std::span(head).subspan<4, 4>()));
    const int64_t at = ZAL_WAD_START + int64_t{little_word(std::span(head).subspan<8, 4>())};
    return count == 0 || (at >= 0 && at + int64_t{count} * ZAL_WAD_ENTRY_SIZE <= file_.length());
}

bool ObjectsFile::lump_in_file() const {
    std::array<std::byte, 4> count_word{};
    if (!has_objects_lump() || lump_ < 0 || file_.read_at(lump_, count_word) < count_word.size()) return false;
    const int64_t count = std::max(0, little_word(count_word));
    return lump_ + ZAL_OBJECTS_HEAD_SIZE + count * ZAL_OBJECT_ENTRY_SIZE <= file_.length();
}

// The complete records of the lump: where the first lies and how many; none
// when the count word isn't in the file.
ObjectsFile::Records ObjectsFile::records() const {
    const int64_t length = file_.length();
    std::array<std::byte, 4> count_word{};
    if (!has_objects_lump() || lump_ < 0 || file_.read_at(lump_, count_word) < count_word.size()) return {};
    const int64_t first = lump_ + ZAL_OBJECTS_HEAD_SIZE;
    const int64_t count = little_word(count_word);
    // Complete records inside the file only.
    const int64_t complete =
        length < first + ZAL_OBJECT_RECORD_SIZE
            ? 0
            : std::min(count, (length - first - ZAL_OBJECT_RECORD_SIZE) / ZAL_OBJECT_ENTRY_SIZE + 1);
    return {first, std::max<int64_t>(0, complete)};
}

// Calls visit(record) for each complete record, block by block, and write(bytes)
// with each block of whole entries.
template <typename Visit, typename Write> void ObjectsFile::each_block(Records r, Visit visit, Write write) const {
    const int64_t end = std::min(file_.length(), r.first + r.count * ZAL_OBJECT_ENTRY_SIZE);
    std::vector<std::byte> block(static_cast<size_t>(block_size));
    for (int64_t at = r.first; at < end; at += block_size) {
        const auto want = static_cast<size_t>(std::min(end - at, block_size));
        const auto bytes = std::span(block).first(file_.read_at(at, std::span(block).first(want)));
        for (size_t i = 0; i + ZAL_OBJECT_RECORD_SIZE <= bytes.size(); i += ZAL_OBJECT_ENTRY_SIZE)
            visit(bytes.subspan(i).template first<ZAL_OBJECT_RECORD_SIZE>());
        write(bytes);
    }
}

std::vector<MovedObject> ObjectsFile::write_rebased(Offsets by, SafeOutput &out) const {
    const Records r = records();
    std::vector<MovedObject> objects;
    if (r.count == 0) {
        write_copy(out);
        return objects;
    }
    out.copy(file_, 0, r.first);
    each_block(r, [&](std::span<std::byte, ZAL_OBJECT_RECORD_SIZE> record) { objects.push_back(rebase(record, by)); },
               [&](std::span<const std::byte> bytes) { out.write(bytes); });
    const int64_t end = std::min(file_.length(), r.first + r.count * ZAL_OBJECT_ENTRY_SIZE);
    out.copy(file_, end, file_.length() - end);
    return objects;
}

std::vector<MovedObject> ObjectsFile::moved_objects(Offsets by) const {
    std::vector<MovedObject> objects;
    each_block(
        records(),
        [&](std::span<std::byte, ZAL_OBJECT_RECORD_SIZE> record) {
            OBJECT object{};
            unpack_OBJECT(&object, reinterpret_cast<const unsigned char *>(record.data()));
            objects.push_back(moved_object(object, by));
        },
        [](std::span<const std::byte>) {});
    return objects;
}

}  // namespace resize
