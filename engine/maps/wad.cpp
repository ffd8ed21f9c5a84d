// Lump lookup in the WAD container of an objects file, on a stream or on a
// file read by position (the whole file held in memory among them). One
// directory walk serves both; its source answers whether a byte range could
// be read in full, so a directory that runs past the end of the file ends the
// walk instead of being read as -1s.
#include <zal_map_set.hpp>

#include <duvazav_bytes.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

namespace {

constexpr int64_t entry_size = ZAL_WAD_ENTRY_SIZE;
constexpr size_t name_size = 8;

uint32_t little(std::span<const uint8_t> b) { return duvazav::load_little<uint32_t>(b.first(4).data()); }

using zal::maps::LumpLookup;

// Source: bool read(int64_t position, std::span<uint8_t> out), true when all
// of out could be read from that file position; seek(position) goes there
// where the source has a position.
template <typename Source> LumpLookup walk_directory(Source &source, std::string_view name) {
    std::array<uint8_t, 12> head;
    // A magic cut short by the end of the file reads as all bits set.
    if (!source.read(ZAL_WAD_START, std::span(head).first(4))) return {-1, 0, 0xFFFFFFFFu};
    if (little(head) != ZAL_WAD_MAGIC) return {-1, 0, little(head)};
    if (!source.read(ZAL_WAD_START + 4, std::span(head).subspan(4))) return {0, 0, 0};
    const uint32_t count = little(std::span(head).subspan(4, 4));
    int64_t at = ZAL_WAD_START + static_cast<int64_t>(static_cast<int32_t>(little(std::span(head).subspan(8))));
    source.seek(at);  // an empty directory leaves a stream there
    std::array<uint8_t, entry_size> entry;
    for (uint32_t i = 0; i < count; ++i, at += entry_size) {
        if (!source.read(at, entry)) return {0, 0, 0};
        const auto *stored = reinterpret_cast<const char *>(entry.data() + 8);
        if (std::string_view(stored, strnlen(stored, name_size)) == name)
            return {1, ZAL_WAD_START + static_cast<int64_t>(static_cast<int32_t>(little(entry))), 0};
    }
    return {0, 0, 0};
}

class StreamSource {
public:
    explicit StreamSource(IFILE *stream) : stream_(stream) {}
    bool seek(int64_t position) {
        if (position < 0 || position > std::numeric_limits<int>::max()) return false;
        iseek(stream_, static_cast<int>(position), 0);
        return true;
    }
    bool read(int64_t position, std::span<uint8_t> out) {
        return seek(position) &&
               iread(out.data(), static_cast<int>(out.size()), stream_) == static_cast<int>(out.size());
    }

private:
    IFILE *stream_;
};

class FileSource {
public:
    explicit FileSource(const zal::maps::FileBytes &file) : file_(file) {}
    void seek(int64_t) const {}
    bool read(int64_t position, std::span<uint8_t> out) const { return file_.read_at(position, out) == out.size(); }

private:
    const zal::maps::FileBytes &file_;
};

}  // namespace

namespace zal::maps {

size_t ImageBytes::read_at(int64_t position, std::span<uint8_t> out) const {
    if (position < 0 || static_cast<uint64_t>(position) >= image_.size()) return 0;
    const size_t got = std::min(out.size(), image_.size() - static_cast<size_t>(position));
    std::memcpy(out.data(), image_.data() + position, got);
    return got;
}

LumpLookup find_lump(const FileBytes &file, std::string_view name) {
    FileSource source(file);
    return walk_directory(source, name);
}

}  // namespace zal::maps

extern "C" {

void RejectWad(uint32_t magic, const char *file_name) {
    std::printf("sig = %x\n", static_cast<unsigned>(magic));
    osko_panic("Incorrect WAD substructure in file", file_name);
}

int GetWadEntry(IFILE *stream, const char *name) {
    StreamSource source(stream);
    const LumpLookup found = walk_directory(source, name);
    if (found.found < 0) RejectWad(found.magic, stream->name);
    if (found.found == 1) {
        // No stream position lies before the start of the file (or past what
        // an int holds): such a lump is read from the end of the physical
        // file, where nothing is found, instead of from wherever the walk
        // stopped. (A write stream's logical length is 0, so not iseek.)
        if (!source.seek(found.position)) std::fseek(stream->fp, 0, SEEK_END);
    }
    return found.found;
}

int FindWadEntry(const unsigned char *image, size_t size, const char *name, int64_t *position, uint32_t *magic) {
    const LumpLookup found = zal::maps::find_lump(zal::maps::ImageBytes(std::span(image, size)), name);
    *position = found.position;
    *magic = found.magic;
    return found.found;
}

}  // extern "C"
