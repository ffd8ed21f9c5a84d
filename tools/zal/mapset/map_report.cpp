// The checks of the four files of a map set, one reader per file.
#include "map_report.h"

#include <algorithm>
#include <climits>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace zal::mapset {

namespace {

// Runs the checks of a map set file after file and gathers the results in a single MapReport. The
// tile grid goes first, because it alone sets the size that the byte layers' lengths and the
// objects' positions are measured against. A reader gives up on its file when a failed step leaves
// nothing to go on with, but the other files are still read. Failures are recorded as values, and
// MapReport::passed combines them at the end.
std::string format(const char *pattern, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

std::string bytes_text(int64_t n) { return format("%" PRId64 " bytes", n); }

// The error_code overload keeps a failed query from throwing; the length then counts as 0.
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

    // Callable only on an rvalue, since it moves the report out and leaves the Inspector with
    // nothing to run again on. tile_grid has to come before the rest: without its size, byte_layer
    // checks no more than the signature and objects leaves inside unset.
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
        // Tells a file that could not be opened from one that opened with wrong contents; both
        // have a failed check.
        if (!stream) report_.unopenable = true;
        return stream;
    }

    // The stream is at the file's start.
    bool signature(IFILE *stream, const std::string &name, const unsigned char *expected) {
        const bool passed = maps::read_signature(stream, expected);
        check(name, "signature", passed, passed ? "" : "not the signature of this kind of map file");
        return passed;
    }

    void length(const std::string &name, int64_t expected, const char *layout) {
        const int64_t found = file_length(name);
        check(name, "length", found == expected,
              found == expected ? bytes_text(found)
                                : bytes_text(found) + ", " + bytes_text(expected) + " expected (" + layout + ")");
    }

    // Sets the cell count even when the statistics are off. It is the number the size calls for,
    // 5000 for 100 x 50, while scan_cells may deliver fewer from a short file.
    void count(IFILE *stream, int64_t first, int cell_bytes, LayerStats &stats) {
        stats.cells = report_.size ? report_.size->cells() : 0;
        if (!with_stats_ || !report_.size) return;
        LayerCounter counter(cell_bytes);
        scan_cells(stream, first, stats.cells, cell_bytes,
                   [&](int64_t, std::span<const uint8_t> raw) { counter.add(raw); });
        counter.finish(stats);
    }

    void tile_grid() {
        const std::string &name = report_.files.tiles;
        auto stream = open(name);
        if (!stream || !signature(stream->get(), name, zal_map_signature)) return;
        const maps::MapHead head = maps::read_map_head(stream->get());
        if (!head.whole) {
            check(name, "header", false, "the file ends inside the header record");
            return;
        }
        const WORLD &header = head.header;
        check(name, "version", head.current(),
              head.current() ? format("0x%X", header.version)
                             : format("0x%X, 0x%X expected", header.version, ZAL_MAP_VERSION));
        // The size is taken only from a header of the current version. Otherwise report_.size
        // stays empty and the later readers do without it.
        if (!head.current()) return;
        const MapSize size = head.size();
        const bool usable = maps::usable(size);
        check(name, "size", usable,
              format("%" PRId32 " x %" PRId32 "%s", size.width, size.height,
                     usable ? "" : ", not a size a map can have"));
        if (!usable) return;
        // Set only after every test of the header has passed. A wrong length below does not undo
        // it: the layer still counts as readable and is counted as far as the file goes.
        report_.size = size;
        report_.header = header;
        // By this layout a 100 x 50 map takes 192 + 2 x 5000 = 10192 bytes.
        length(name, maps::tile_grid_length(size), "192 + 2 x width x height");
        report_.tiles.readable = true;
        count(stream->get(), maps::tile_grid_start, 2, report_.tiles);
    }

    void byte_layer(const std::string &name, const unsigned char *expected, LayerStats &stats) {
        auto stream = open(name);
        if (!stream || !signature(stream->get(), name, expected)) return;
        // A good signature is not enough: without a size the cells can't be laid out in rows, so
        // the layer is not readable.
        stats.readable = report_.size.has_value();
        if (!report_.size) return;  // no size to hold the layer against
        length(name, maps::byte_layer_length(*report_.size), "40 + width x height");
        count(stream->get(), ZAL_SIGNATURE_SIZE, 1, stats);
    }

    void objects() {
        const std::string &name = report_.files.objects;
        auto stream = open(name);
        if (!stream) return;
        // Comes before ifilelength and the allocation, so a file of 2 GiB or more is turned away
        // before its length is asked of the stream or memory is taken for it.
        if (file_length(name) > INT32_MAX) {
            check(name, "length", false, bytes_text(file_length(name)) + ", more than a stream can hold");
            return;
        }
        // A negative length becomes 0, as the cast to size_t below would turn it into a huge
        // allocation.
        const int64_t size = std::max<int64_t>(0, ifilelength(stream->get()));
        std::vector<uint8_t> image(static_cast<size_t>(size));
        // Cuts the image to the bytes really read, so the zeros the vector was filled with are not
        // taken for file contents.
        image.resize(read_bytes(stream->get(), 0, image));
        const maps::ObjectsLump lump = maps::read_objects_lump(maps::ImageBytes(image));
        check(name, "container", !lump.wrong_magic(),
              lump.wrong_magic() ? format("word 0x%X at byte 40, not \"PWAD\"", lump.lookup.magic) : "");
        if (lump.wrong_magic()) return;
        check(name, "objects lump", lump.count.has_value(),
              !lump.found() ? "no \"OBJECTS \" lump"
              : lump.count  ? ""
                            : "the lump's data lies outside the file");
        if (!lump.count) return;
        const int32_t count = *lump.count;
        report_.record_count = count;
        // The count comes from the file and may be negative or more than the file holds. A count
        // of 10 with 7 held fails the check, but the loop below still lists records, as it goes by
        // lump.complete and not by the count.
        const bool fits = count >= 0 && count <= lump.held;
        check(name, "records", fits,
              fits ? format("%" PRId32 " objects", count)
                   : format("a count of %" PRId32 " objects, the file holds %" PRId64, count, lump.held));
        const int64_t first = lump.first();
        report_.objects.reserve(static_cast<size_t>(lump.complete));
        for (int64_t i = 0; i < lump.complete; ++i) {
            OBJECT object{};
            unpack_OBJECT(&object,
                          std::span(image).subspan(static_cast<size_t>(first + i * ZAL_OBJECT_ENTRY_SIZE)).data());
            // Stays none without a size, so that unknown is not mixed up with outside. With a
            // width of 100, column 99 is inside and column 100 is not.
            std::optional<bool> inside;
            if (report_.size)
                inside =
                    object.x >= 0 && object.x < report_.size->width && object.y >= 0 && object.y < report_.size->height;
            report_.objects.push_back({object.object_id, object.x, object.y, inside});
        }
    }

    bool with_stats_;
    MapReport report_;
};

}  // namespace

bool MapReport::passed() const {
    // True for an empty list, but a report from inspect_map holds at least the "opened" check of
    // each file.
    return std::all_of(checks.begin(), checks.end(), [](const Check &c) { return c.passed; });
}

MapReport inspect_map(const std::string &base, bool with_stats) { return Inspector(base, with_stats).run(); }

}  // namespace zal::mapset
