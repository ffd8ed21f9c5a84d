// Lump lookup in the WAD container of an objects file, on a stream or on the
// whole file held in memory. One directory walk serves both; its source
// answers whether a byte range could be read in full, so a directory that
// runs past the end of the file ends the walk instead of being read as -1s.
#include <zal_maps.h>

#include <duvazav_bytes.hpp>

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

struct Lookup {
    int result;         // 1 found, 0 none, -1 wrong magic
    int64_t position;   // file position of the lump's data when found
    uint32_t magic;     // the word at byte 40 when it is wrong
};

// Source: bool read(int64_t position, std::span<uint8_t> out), true when all
// of out could be read from that file position; seek(position) goes there
// where the source has a position.
template <typename Source> Lookup find_lump(Source &source, std::string_view name) {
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

class ImageSource {
public:
    explicit ImageSource(std::span<const uint8_t> image) : image_(image) {}
    void seek(int64_t) const {}
    bool read(int64_t position, std::span<uint8_t> out) const {
        if (position < 0 || static_cast<uint64_t>(position) > image_.size() ||
            out.size() > image_.size() - static_cast<size_t>(position))
            return false;
        std::memcpy(out.data(), image_.data() + position, out.size());
        return true;
    }

private:
    std::span<const uint8_t> image_;
};

}  // namespace

extern "C" {

void RejectWad(uint32_t magic, const char *file_name) {
    std::printf("sig = %x\n", static_cast<unsigned>(magic));
    osko_panic("Incorrect WAD substructure in file", file_name);
}

int GetWadEntry(IFILE *stream, const char *name) {
    StreamSource source(stream);
    const Lookup found = find_lump(source, name);
    if (found.result < 0) RejectWad(found.magic, stream->name);
    if (found.result == 1) {
        // No stream position lies before the start of the file (or past what
        // an int holds): such a lump is read from the end of the physical
        // file, where nothing is found, instead of from wherever the walk
        // stopped. (A write stream's logical length is 0, so not iseek.)
        if (!source.seek(found.position)) std::fseek(stream->fp, 0, SEEK_END);
    }
    return found.result;
}

int FindWadEntry(const unsigned char *image, size_t size, const char *name, int64_t *position, uint32_t *magic) {
    ImageSource source(std::span(image, size));
    const Lookup found = find_lump(source, name);
    *position = found.position;
    *magic = found.magic;
    return found.result;
}

}  // extern "C"
