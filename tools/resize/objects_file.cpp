// The old objects file (.mz1) and its copy with the records re-based. The
// records are patched in blocks of whole entries; the bytes around them are
// copied unchanged.
#include <resize/objects_file.h>

#include "failed.h"
#include "file_steps.h"
#include "safe_output.h"

#include <zal_maps.h>

#include <climits>

#include <algorithm>
#include <vector>

namespace resize {

namespace {

constexpr uint16_t off_map = 65535;                                    // a coordinate moved below 0
constexpr int64_t block_size = int64_t{1024} * ZAL_OBJECT_ENTRY_SIZE;  // whole entries

// Signed 32-bit subtraction as the map format has always done it (wrapping).
int32_t moved(int32_t coordinate, int32_t offset) {
    const auto result = static_cast<int32_t>(static_cast<uint32_t>(coordinate) - static_cast<uint32_t>(offset));
    return result < 0 ? off_map : result;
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

// The old file as the engine's reader of the container reads it.
class OldFileBytes final : public zal::maps::FileBytes {
public:
    explicit OldFileBytes(const InputFile &file) : file_(file) {}
    int64_t length() const override { return file_.length(); }
    size_t read_at(int64_t position, std::span<uint8_t> out) const override {
        return file_.read_at(position, std::as_writable_bytes(out));
    }

private:
    const InputFile &file_;
};

}  // namespace

ObjectsFile::ObjectsFile(const std::string &name) : ObjectsFile(open_input(name), name) {}

ObjectsFile::ObjectsFile(Stream in, const std::string &name) : file_(std::move(in)) {
    // The lump lookup works on a stream, whose positions are 32 bits.
    if (file_.length() > INT32_MAX) fail(objects_too_large(name, file_.length()));
    lump_ = zal::maps::read_objects_lump(OldFileBytes(file_));
}

void ObjectsFile::write_copy(SafeOutput &out) const { out.copy(file_, 0, file_.length()); }

// A negative count holds no entries; the lump's head must be in the file.
bool ObjectsFile::lump_in_file() const {
    return lump_.count && lump_.first() + std::max(0, *lump_.count) * int64_t{ZAL_OBJECT_ENTRY_SIZE} <= file_.length();
}

// The complete records of the lump: where the first lies and how many; none
// when the count word isn't in the file.
ObjectsFile::Records ObjectsFile::records() const {
    if (!lump_.count) return {};
    return {lump_.first(), lump_.complete};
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
    each_block(
        r, [&](std::span<std::byte, ZAL_OBJECT_RECORD_SIZE> record) { objects.push_back(rebase(record, by)); },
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
