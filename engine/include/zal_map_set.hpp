// The reading of a map set's files with every check given back as a value:
// the head of the .map (signature, header record, version, size), the
// lengths the grid files should have, and the "OBJECTS " lump of the .mz1
// objects container. The resizer, `zal map info` and the imports read a set
// through it and say what failed in their own words; nothing here prints or
// ends the run.
#pragma once

#include <zal_maps.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zal::maps {

struct MapSize {
    int32_t width;
    int32_t height;
    int64_t cells() const { return int64_t{width} * height; }
};

// Where the cells of the .map begin: after the signature and the header.
inline constexpr int64_t tile_grid_start = ZAL_SIGNATURE_SIZE + ZAL_WORLD_RECORD_SIZE;

// The largest cell count whose .map file still fits a stream's 32-bit length.
inline constexpr int64_t max_cells = (INT32_MAX - tile_grid_start) / 2;

// At least one cell each way, and no more than max_cells in all.
bool usable(MapSize size);

// The whole lengths of the grid files of a map of that size: the .map (two
// bytes a cell) and the .mz2 and .mz3 (one byte a cell).
int64_t tile_grid_length(MapSize size);
int64_t byte_layer_length(MapSize size);

// Reads the 40 bytes at the stream's position: whether they are signature.
bool read_signature(IFILE *stream, const unsigned char *signature);

// The header record of a .map file, each check as the file gave it.
struct MapHead {
    bool whole = false;  // the file holds the whole record
    WORLD header{};      // as read_WORLD reads it, past the end of a short file too
    bool current() const { return header.version == ZAL_MAP_VERSION; }
    MapSize size() const { return {header.width, header.height}; }
};

// Reads the header record from a stream just past the .map's signature.
MapHead read_map_head(IFILE *stream);
// The same from the bytes after the signature, held in memory (those past
// their end read as 0).
MapHead map_head_of(std::span<const uint8_t> record);

// A file read by position, for the readers of the objects container.
class FileBytes {
public:
    virtual int64_t length() const = 0;
    // Fills out from that file position; returns how many bytes the file
    // held there (none for a negative position).
    virtual size_t read_at(int64_t position, std::span<uint8_t> out) const = 0;

protected:
    ~FileBytes() = default;
};

// A whole file held in memory.
class ImageBytes final : public FileBytes {
public:
    explicit ImageBytes(std::span<const uint8_t> image) : image_(image) {}
    int64_t length() const override { return static_cast<int64_t>(image_.size()); }
    size_t read_at(int64_t position, std::span<uint8_t> out) const override;

private:
    std::span<const uint8_t> image_;
};

// The lookup of a lump in the WAD container at byte 40, as FindWadEntry
// does it.
struct LumpLookup {
    int found = 0;         // 1: in the directory, 0: not, -1: the word at byte 40 is not the magic
    int64_t position = 0;  // file position of the lump's data, when found (maybe outside the file)
    uint32_t magic = 0;    // the word at byte 40, when it is not the magic
};
LumpLookup find_lump(const FileBytes &file, std::string_view name);

// What the objects container says of its "OBJECTS " lump.
struct ObjectsLump {
    LumpLookup lookup;
    bool directory_in_file = false;  // every directory entry lies inside the file
    std::optional<int32_t> count;    // the record count, when the lump's first word is in the file
    int64_t held = 0;                // whole entries in the file after the lump's head
    int64_t complete = 0;            // records up to the count that the file holds whole (an
                                     // entry's last 32 bytes may be missing)
    bool wrong_magic() const { return lookup.found < 0; }
    bool found() const { return lookup.found > 0; }
    int64_t first() const { return lookup.position + ZAL_OBJECTS_HEAD_SIZE; }  // the first record
};
ObjectsLump read_objects_lump(const FileBytes &file);

}  // namespace zal::maps
