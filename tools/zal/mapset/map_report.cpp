// The checks of the four files of a map set, one reader per file.
#include "map_report.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace zal::mapset {

namespace {

std::string format(const char *pattern, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

std::string bytes_text(int64_t n) { return format("%" PRId64 " bytes", n); }

int64_t file_length(const std::string &name) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(name, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

class Inspector {
public:
    Inspector(const std::string &base, bool with_stats) : with_stats_(with_stats) {
        report_.base = base;
        report_.files = map_files(base);
        report_.tiles.layer = "tiles";
        report_.rooftops.layer = "rooftops";
        report_.lightmaps.layer = "lightmaps";
    }

    MapReport run() && {
        tile_grid();
        byte_layer(report_.files.rooftops, zal_rooftop_signature, report_.rooftops);
        byte_layer(report_.files.lightmaps, zal_lightmap_signature, report_.lightmaps);
        objects();
        return std::move(report_);
    }

private:
    void check(const std::string &file, const char *name, bool passed, std::string detail) {
        report_.checks.push_back({file, name, passed, std::move(detail)});
    }

    std::optional<Stream> open(const std::string &name) {
        auto stream = open_map_file(name);
        check(name, "opened", stream.has_value(), stream ? "" : "missing or unreadable");
        if (!stream) report_.unopenable = true;
        return stream;
    }

    bool signature(IFILE *stream, const std::string &name, const unsigned char *expected) {
        std::array<uint8_t, ZAL_SIGNATURE_SIZE> found{};
        const bool passed = read_bytes(stream, 0, found) == found.size() &&
                            std::memcmp(found.data(), expected, found.size()) == 0;
        check(name, "signature", passed, passed ? "" : "not the signature of this kind of map file");
        return passed;
    }

    void length(const std::string &name, int64_t expected, const char *layout) {
        const int64_t found = file_length(name);
        check(name, "length", found == expected,
              found == expected ? bytes_text(found)
                                : bytes_text(found) + ", " + bytes_text(expected) + " expected (" + layout + ")");
    }

    void count(IFILE *stream, int64_t first, int cell_bytes, LayerStats &stats) {
        stats.cells = report_.size ? report_.size->cells() : 0;
        if (!with_stats_ || !report_.size) return;
        LayerCounter counter(cell_bytes);
        scan_cells(stream, first, stats.cells, cell_bytes, [&](int64_t, std::span<const uint8_t> raw) { counter.add(raw); });
        counter.finish(stats);
    }

    void tile_grid() {
        const std::string &name = report_.files.tiles;
        auto stream = open(name);
        if (!stream || !signature(stream->get(), name, zal_map_signature)) return;
        WORLD header{};
        if (file_length(name) < ZAL_SIGNATURE_SIZE + ZAL_WORLD_RECORD_SIZE) {
            check(name, "header", false, "the file ends inside the header record");
            return;
        }
        iseek(stream->get(), ZAL_SIGNATURE_SIZE, 0);
        read_WORLD(&header, stream->get());
        const bool current = header.version == ZAL_MAP_VERSION;
        check(name, "version", current,
              current ? format("0x%X", header.version) : format("0x%X, 0x%X expected", header.version, ZAL_MAP_VERSION));
        if (!current) return;
        const MapSize size{header.width, header.height};
        const bool usable = size.width >= 1 && size.height >= 1 && size.cells() <= max_cells;
        check(name, "size", usable,
              format("%" PRId32 " x %" PRId32 "%s", size.width, size.height,
                     usable ? "" : ", not a size a map can have"));
        if (!usable) return;
        report_.size = size;
        report_.header = header;
        length(name, ZAL_SIGNATURE_SIZE + ZAL_WORLD_RECORD_SIZE + 2 * size.cells(), "192 + 2 x width x height");
        report_.tiles.readable = true;
        count(stream->get(), ZAL_SIGNATURE_SIZE + ZAL_WORLD_RECORD_SIZE, 2, report_.tiles);
    }

    void byte_layer(const std::string &name, const unsigned char *expected, LayerStats &stats) {
        auto stream = open(name);
        if (!stream || !signature(stream->get(), name, expected)) return;
        stats.readable = report_.size.has_value();
        if (!report_.size) return;  // no size to hold the layer against
        length(name, ZAL_SIGNATURE_SIZE + report_.size->cells(), "40 + width x height");
        count(stream->get(), ZAL_SIGNATURE_SIZE, 1, stats);
    }

    void objects() {
        const std::string &name = report_.files.objects;
        auto stream = open(name);
        if (!stream) return;
        if (file_length(name) > INT32_MAX) {
            check(name, "length", false, bytes_text(file_length(name)) + ", more than a stream can hold");
            return;
        }
        const int64_t size = std::max<int64_t>(0, ifilelength(stream->get()));
        std::vector<uint8_t> image(static_cast<size_t>(size));
        image.resize(read_bytes(stream->get(), 0, image));
        int64_t lump = 0;
        uint32_t magic = 0;
        const int found = FindWadEntry(image.data(), image.size(), ZAL_OBJECTS_LUMP, &lump, &magic);
        check(name, "container", found >= 0, found >= 0 ? "" : format("word 0x%X at byte 40, not \"PWAD\"", magic));
        if (found < 0) return;
        const bool in_file = found > 0 && lump >= 0 && lump + 4 <= size;
        check(name, "objects lump", in_file,
              found == 0 ? "no \"OBJECTS \" lump" : in_file ? "" : "the lump's data lies outside the file");
        if (!in_file) return;
        const auto at = static_cast<size_t>(lump);
        const int32_t count = static_cast<int32_t>(image[at] | image[at + 1] << 8 | image[at + 2] << 16 |
                                                   static_cast<uint32_t>(image[at + 3]) << 24);
        report_.record_count = count;
        const int64_t first = lump + ZAL_OBJECTS_HEAD_SIZE;
        const int64_t held = size < first ? 0 : (size - first) / ZAL_OBJECT_ENTRY_SIZE;
        const bool fits = count >= 0 && count <= held;
        check(name, "records", fits,
              fits ? format("%" PRId32 " objects", count)
                   : format("a count of %" PRId32 " objects, the file holds %" PRId64, count, held));
        // Complete records only: the last entry may lack its 32 trailing bytes.
        const int64_t complete = size < first + ZAL_OBJECT_RECORD_SIZE
                                     ? 0
                                     : (size - first - ZAL_OBJECT_RECORD_SIZE) / ZAL_OBJECT_ENTRY_SIZE + 1;
        const int64_t records = std::clamp<int64_t>(count, 0, complete);
        report_.objects.reserve(static_cast<size_t>(records));
        for (int64_t i = 0; i < records; ++i) {
            OBJECT object{};
            unpack_OBJECT(&object, std::span(image).subspan(static_cast<size_t>(first + i * ZAL_OBJECT_ENTRY_SIZE)).data());
            std::optional<bool> inside;
            if (report_.size)
                inside = object.x >= 0 && object.x < report_.size->width && object.y >= 0 &&
                         object.y < report_.size->height;
            report_.objects.push_back({object.object_id, object.x, object.y, inside});
        }
    }

    bool with_stats_;
    MapReport report_;
};

}  // namespace

bool MapReport::passed() const {
    return std::all_of(checks.begin(), checks.end(), [](const Check &c) { return c.passed; });
}

MapReport inspect_map(const std::string &base, bool with_stats) { return Inspector(base, with_stats).run(); }

}  // namespace zal::mapset
