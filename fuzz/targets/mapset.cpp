// Fuzz target "mapset": the read-only map-set library of `zal map` on
// arbitrary map sets. inspect_map's checks, size and layer counts are held
// against what the files' bytes give, its objects against the records of the
// "OBJECTS " lump, and every pixel of the drawing at scale 1 against the
// layers' cells read from the bytes. Input: a flags byte (bits 0 to 3: .map,
// .mz1, .mz2, .mz3 left out; bits 4 to 6: tiles, rooftops, lightmaps not
// drawn; bit 7: a resize frame), the frame's X, Y, width and height (4 bytes
// each), the lengths of the .map, .mz1 and .mz2 files (4 bytes each), then
// the .map, .mz1, .mz2 and .mz3 files in turn.
#include "harness.h"

#include "drawing.h"
#include "map_report.h"
#include "map_layers.h"

#include <zal_maps.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace fuzz {

namespace {

using namespace zal::mapset;

bool has_signature(Bytes file, const unsigned char *signature) {
    return file.size() >= ZAL_SIGNATURE_SIZE && std::memcmp(file.data(), signature, ZAL_SIGNATURE_SIZE) == 0;
}

// The size of a .map whose signature, header and version are right and
// whose size a map can have.
std::optional<MapSize> expected_size(Bytes map) {
    if (!has_signature(map, zal_map_signature) || map.size() < ZAL_SIGNATURE_SIZE + ZAL_WORLD_RECORD_SIZE) return {};
    const Bytes record = map.subspan(ZAL_SIGNATURE_SIZE);
    const uint32_t version =
        uint32_t{record[0]} << 24 | uint32_t{record[1]} << 16 | uint32_t{record[2]} << 8 | record[3];
    Fields sides(record.subspan(4));
    const MapSize size{sides.i32(), sides.i32()};
    if (version != ZAL_MAP_VERSION || size.width < 1 || size.height < 1 || size.cells() > zal::maps::max_cells)
        return {};
    return size;
}

// One layer's cells as the file holds them: the first `cells` cells after
// the head, as far as the file goes; none when the layer is not read.
struct Layer {
    std::optional<std::vector<uint16_t>> cells;
    uint16_t at(size_t i) const { return i < cells->size() ? (*cells)[i] : 0; }
};

Layer layer_cells(Bytes file, size_t head, size_t cell_bytes, int64_t cells) {
    const size_t held = file.size() > head ? (file.size() - head) / cell_bytes : 0;
    std::vector<uint16_t> out(std::min(held, static_cast<size_t>(cells)));
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t at = head + i * cell_bytes;
        out[i] = cell_bytes == 2 ? static_cast<uint16_t>(file[at] | file[at + 1] << 8) : file[at];
    }
    return {std::move(out)};
}

// The layer counts of inspect_map: exactly the cells the file holds.
void expect_stats(const LayerStats &stats, const Layer &layer, int64_t cells) {
    expect(stats.cells == cells, "a layer's cell count is not the map's");
    expect(stats.read == static_cast<int64_t>(layer.cells->size()), "a layer's count of cells read is not the file's");
    std::vector<int64_t> histogram(65536);
    for (uint16_t v : *layer.cells) ++histogram[v];
    std::vector<ValueCount> values;
    for (size_t v = 0; v < histogram.size(); ++v)
        if (histogram[v] != 0) values.push_back({static_cast<uint32_t>(v), histogram[v]});
    expect(stats.values.size() == values.size(), "a layer's values are not the cells' values");
    for (size_t i = 0; i < values.size(); ++i)
        expect(stats.values[i].value == values[i].value && stats.values[i].cells == values[i].cells,
               "a layer's value counts are not the cells'");
    expect(stats.nonzero == stats.read - histogram[0], "a layer's count of cells not 0 is wrong");
}

const Check *find_check(const MapReport &report, const std::string &file, const char *name) {
    for (const auto &c : report.checks)
        if (c.file == file && c.name == name) return &c;
    return nullptr;
}

// A length check, when there is one, passes exactly for the expected length
// and names the length found first.
void expect_length(const MapReport &report, const std::string &file, size_t found, std::optional<int64_t> expected) {
    const Check *c = find_check(report, file, "length");
    expect((c != nullptr) == expected.has_value(), "a layer's length was checked without a size, or not at all");
    if (!c) return;
    expect(c->passed == (static_cast<int64_t>(found) == *expected), "a length check disagrees with the file's length");
    expect(c->detail.starts_with(std::to_string(found) + " bytes"), "a length check names another length");
}

// The objects: the complete records of the "OBJECTS " lump, up to its count.
void expect_objects(const MapReport &report, Bytes mz1, bool present) {
    int64_t lump = -1;
    uint32_t magic = 0;
    const int found = present ? FindWadEntry(mz1.data(), mz1.size(), ZAL_OBJECTS_LUMP, &lump, &magic) : -1;
    const bool in_file = found == 1 && lump >= 0 && static_cast<uint64_t>(lump) + 4 <= mz1.size();
    expect(report.record_count.has_value() == in_file, "a record count without the lump, or none with it");
    if (!in_file) {
        expect(report.objects.empty(), "objects without an objects lump");
        return;
    }
    const auto first = static_cast<size_t>(lump) + ZAL_OBJECTS_HEAD_SIZE;
    const int32_t count = Fields(mz1.subspan(static_cast<size_t>(lump))).i32();
    expect(*report.record_count == count, "the record count is not the lump's first word");
    size_t i = 0;
    for (size_t at = first; static_cast<int64_t>(i) < count && at + ZAL_OBJECT_RECORD_SIZE <= mz1.size();
         ++i, at += ZAL_OBJECT_ENTRY_SIZE) {
        expect(i < report.objects.size(), "a complete record is missing from the objects");
        const ObjectPlace &o = report.objects[i];
        Fields record(mz1.subspan(at));
        record.take(6 * 4);
        const int32_t x = record.i32(), y = record.i32();
        record.take(32 * 4);
        expect(o.x == x && o.y == y && o.id == record.i32(), "an object is not its record's");
        const std::optional<bool> inside =
            report.size ? std::optional(x >= 0 && y >= 0 && x < report.size->width && y < report.size->height)
                        : std::nullopt;
        expect(o.inside == inside, "an object's place inside the map is wrong");
    }
    expect(report.objects.size() == i, "objects beyond the complete records of the count");
}

bool in_window(const CellWindow &w, int64_t x, int64_t y) {
    return x >= w.x && y >= w.y && x < w.x + w.width && y < w.y + w.height;
}

// Every pixel of the picture at scale 1, worked out from the layers' cells:
// the frame's border over the marks over the cells.
void expect_picture(const Picture &picture, const std::array<Layer, 3> &layers) {
    const CellWindow cells = picture_cells(picture);
    const MapSize size = picture.layers->size;
    const std::optional<CellWindow> &frame = picture.frame;
    const bool framed = frame && frame->width > 0 && frame->height > 0;
    // Each marked cell, and whether a leaving mark is among its marks.
    std::map<std::pair<int64_t, int64_t>, bool> marked;
    for (const Mark &m : picture.marks) marked[{m.x, m.y}] |= m.leaving;
    const auto pixel = [&](int64_t x, int64_t y) -> Rgb {
        if (framed && in_window(*frame, x, y) &&
            !in_window({frame->x + 1, frame->y + 1, frame->width - 2, frame->height - 2}, x, y))
            return frame_line;
        if (const auto m = marked.find({x, y}); m != marked.end()) return m->second ? leaving_mark : object_mark;
        if (!in_window({0, 0, size.width, size.height}, x, y)) return (x + y) % 2 == 0 ? outside_even : outside_odd;
        const auto i = static_cast<size_t>(y * size.width + x);
        Rgb c = picture.tiles && layers[0].cells ? tile_colour(layers[0].at(i)) : no_tiles;
        if (picture.rooftops && layers[1].cells && layers[1].at(i) != 0) c = with_roof(c);
        if (picture.lightmaps && layers[2].cells) c = lit(c, static_cast<uint8_t>(layers[2].at(i)));
        return c;
    };
    int64_t rows = 0;
    draw_rows(picture, [&](std::span<const uint8_t> row) {
        expect(rows < cells.height, "the picture has more rows than cells");
        expect(row.size() == static_cast<size_t>(cells.width) * 3, "a row of the picture has the wrong width");
        for (int64_t px = 0; px < cells.width; ++px) {
            const Rgb want = pixel(cells.x + px, cells.y + rows);
            const auto at = static_cast<size_t>(px) * 3;
            expect(row[at] == want.r && row[at + 1] == want.g && row[at + 2] == want.b, "a pixel is not its cell's");
        }
        ++rows;
    });
    expect(rows == cells.height, "the picture has fewer rows than cells");
}

}  // namespace

void mapset(Bytes data) {
    Fields in(data);
    const uint8_t flags = in.u8();
    const CellWindow frame{in.i32(), in.i32(), in.i32(), in.i32()};
    const uint32_t map_length = in.u32(), mz1_length = in.u32(), mz2_length = in.u32();
    const std::array<Bytes, 4> files{in.take(map_length), in.take(mz1_length), in.take(mz2_length), in.rest()};
    const std::optional<MapSize> size = expected_size(files[0]);
    if (size && size->cells() > fuzz::max_pixels) return;

    const MapFiles names = map_files(work_folder() + "/set");
    const std::array<const std::string *, 4> paths{&names.tiles, &names.objects, &names.rooftops, &names.lightmaps};
    std::array<bool, 4> present{};
    for (size_t f = 0; f < 4; ++f) {
        present[f] = (flags >> f & 1) == 0;
        std::filesystem::remove(*paths[f]);
        if (present[f]) put_file(std::filesystem::path(*paths[f]).filename(), files[f]);
    }

    const MapReport report = inspect_map(names.tiles);
    expect(report.unopenable == !std::ranges::all_of(present, [](bool p) { return p; }),
           "a file was reported unopenable, or a missing one was not");
    expect(report.size.has_value() == (present[0] && size.has_value()),
           "the map's size was found without a usable header");
    if (report.size)
        expect(report.size->width == size->width && report.size->height == size->height,
               "the map's size is not the header's");
    const int64_t cells = report.size ? report.size->cells() : 0;

    // The tile grid and the two byte layers: readable with the right
    // signature (and a size for the byte layers), counted cell by cell.
    struct Grid {
        size_t file;
        const LayerStats &stats;
        const unsigned char *signature;
        size_t head, cell_bytes;
    };
    const std::array<Grid, 3> grids{
        {{0, report.tiles, zal_map_signature, ZAL_SIGNATURE_SIZE + ZAL_WORLD_RECORD_SIZE, 2},
         {2, report.rooftops, zal_rooftop_signature, ZAL_SIGNATURE_SIZE, 1},
         {3, report.lightmaps, zal_lightmap_signature, ZAL_SIGNATURE_SIZE, 1}}};
    std::array<Layer, 3> layers;
    for (size_t g = 0; g < grids.size(); ++g) {
        const Grid &grid = grids[g];
        const Bytes file = files[grid.file];
        const bool readable = report.size && present[grid.file] && has_signature(file, grid.signature);
        expect(grid.stats.readable == readable, "a layer's readability is not its file's");
        expect_length(
            report, *paths[grid.file], file.size(),
            readable ? std::optional(static_cast<int64_t>(grid.head + grid.cell_bytes * static_cast<size_t>(cells)))
                     : std::nullopt);
        if (!readable) continue;
        layers[g] = layer_cells(file, grid.head, grid.cell_bytes, cells);
        expect_stats(grid.stats, layers[g], cells);
    }
    expect_objects(report, files[1], present[1]);

    // The preview's inspection: the same checks, without the counts.
    const MapReport quick = inspect_map(names.tiles, false);
    expect(quick.checks.size() == report.checks.size() && quick.objects.size() == report.objects.size(),
           "the inspection without counts checked other things");
    for (size_t i = 0; i < quick.checks.size(); ++i)
        expect(quick.checks[i].name == report.checks[i].name && quick.checks[i].passed == report.checks[i].passed &&
                   quick.checks[i].detail == report.checks[i].detail,
               "the inspection without counts gave another result");
    expect(quick.tiles.read == 0 && quick.rooftops.read == 0 && quick.lightmaps.read == 0,
           "the inspection without counts counted cells");

    if (!report.size) return;
    const LayerChoice choice{(flags & 0x10) == 0, (flags & 0x20) == 0, (flags & 0x40) == 0};
    const MapLayers loaded = load_layers(report, choice);
    for (size_t g = 0; g < grids.size(); ++g) {
        const bool chosen = std::array{choice.tiles, choice.rooftops, choice.lightmaps}[g];
        if (!chosen) layers[g].cells.reset();
    }
    expect(loaded.tiles.size() == (layers[0].cells ? static_cast<size_t>(cells) : 0) &&
               loaded.rooftops.size() == (layers[1].cells ? static_cast<size_t>(cells) : 0) &&
               loaded.lightmaps.size() == (layers[2].cells ? static_cast<size_t>(cells) : 0),
           "a loaded layer has the wrong number of cells");

    // The objects as marks; with a frame, as the resize preview flags them.
    const bool framed = flags & 0x80;
    std::vector<Mark> marks;
    for (const auto &o : report.objects) marks.push_back({o.x, o.y, framed && !in_window(frame, o.x, o.y)});
    Picture picture;
    if (framed) {
        picture = resize_preview(loaded, frame, std::move(marks), 1);
    } else {
        picture.layers = &loaded;
        picture.marks = std::move(marks);
    }
    picture.tiles = choice.tiles;
    picture.rooftops = choice.rooftops;
    picture.lightmaps = choice.lightmaps;
    const CellWindow drawn = picture_cells(picture);
    if (drawn.width > fuzz::max_pixels || drawn.height > fuzz::max_pixels ||
        drawn.width * drawn.height > fuzz::max_pixels)
        return;
    const bool refused = refuse_size(picture).has_value();
    expect(refused == (drawn.width > zal::mapset::max_side || drawn.height > zal::mapset::max_side),
           "a picture within the pixel bound was refused, or one over a side's bound was not");
    if (!refused) expect_picture(picture, layers);
}

}  // namespace fuzz
