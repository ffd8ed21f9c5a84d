// The bundled sample map: "make FOLDER" writes village.map, .mz1, .mz2 and
// .mz3 into FOLDER ("make FOLDER WIDTH HEIGHT OBJECTS" a larger one of the
// same kind, for timing runs); "dump BASE" shows a map's size, a corner of
// each layer and where its objects stand, to compare a map before and after
// a resize.
#include <duvazav_stream.hpp>
#include <zal_maps.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" void osko_userexitfunction(void) {}

namespace {

using duvazav::Stream;

// The sample's own size and objects; a larger map spreads its objects over
// the whole grid.
struct Placed {
    int32_t id, x, y;
};
constexpr Placed village_objects[] = {{1001, 2, 3}, {1002, 10, 6}, {1003, 20, 12}, {1004, 5, 1}, {1005, 23, 15}};

struct Plan {
    int32_t width = 24;
    int32_t height = 16;
    std::vector<Placed> objects{std::begin(village_objects), std::end(village_objects)};
};

Plan larger(int32_t width, int32_t height, int32_t count) {
    Plan plan{width, height, {}};
    for (int32_t i = 0; i < count; ++i)
        plan.objects.push_back({1001 + i, static_cast<int32_t>(int64_t{i} * 7919 % width),
                                static_cast<int32_t>(int64_t{i} * 104729 % height)});
    return plan;
}

// Tile numbers tell where a cell began: row x 100 + column.
uint16_t tile(int x, int y) { return static_cast<uint16_t>(y * 100 + x); }

// Two rows of four houses, each roof numbered.
uint8_t roof(int x, int y) {
    const bool inside = x % 6 >= 1 && x % 6 <= 4 && y % 8 >= 2 && y % 8 <= 5;
    return inside ? static_cast<uint8_t>(1 + x / 6 + 4 * (y / 8)) : 0;
}

// Light fading from the left edge.
uint8_t light(int x, int) { return static_cast<uint8_t>(255 - 10 * x); }

template <typename Cell, typename Fn> void write_cells(IFILE *out, const Plan &plan, Fn cell) {
    std::vector<Cell> cells;
    for (int y = 0; y < plan.height; ++y)
        for (int x = 0; x < plan.width; ++x) cells.push_back(cell(x, y));
    iwrite(cells.data(), static_cast<int>(cells.size() * sizeof(Cell)), out);
}

void write_map(const std::string &base, const Plan &plan) {
    Stream out(iopen_write((base + ".map").c_str()));
    iwrite(zal_map_signature, ZAL_SIGNATURE_SIZE, out.get());
    WORLD header{};
    header.version = ZAL_MAP_VERSION;
    header.width = plan.width;
    header.height = plan.height;
    header.kept[0] = 7;
    std::strcpy(reinterpret_cast<char *>(header.trailing), "village");
    write_WORLD(&header, out.get());
    write_cells<uint16_t>(out.get(), plan, tile);
}

void write_layer(const std::string &name, const Plan &plan, const unsigned char *signature, uint8_t (*cell)(int, int)) {
    Stream out(iopen_write(name.c_str()));
    iwrite(signature, ZAL_SIGNATURE_SIZE, out.get());
    write_cells<uint8_t>(out.get(), plan, cell);
}

// A leading area, the container head, a map description lump, the
// "OBJECTS " lump and the directory last.
void write_objects(const std::string &base, const Plan &plan) {
    Stream out(iopen_write((base + ".mz1").c_str()));
    IFILE *f = out.get();
    char leading[ZAL_WAD_START] = "Zal objects\x1a";
    iwrite(leading, sizeof leading, f);
    iputl_native(static_cast<int32_t>(ZAL_WAD_MAGIC), f);
    iputl_native(2, f);
    iputl_native(0, f);  // directory offset, filled in below
    const char info[] = "village: the resizer's sample map";
    const int32_t info_at = itell(f) - ZAL_WAD_START;
    iwrite(info, sizeof info, f);
    const int32_t objects_at = itell(f) - ZAL_WAD_START;
    iputl_native(static_cast<int32_t>(plan.objects.size()), f);
    iputl_native(0, f);
    for (const Placed &p : plan.objects) {
        OBJECT object{};
        object.x = p.x;
        object.y = p.y;
        object.object_id = p.id;
        object.words1_5[0] = 1;  // an object kind the resizer never looks at
        write_OBJECT(&object, f);
        for (int i = 0; i < 8; ++i) iputl_native(p.id * 10 + i, f);  // the 32 bytes after the record
    }
    const int32_t objects_size = itell(f) - ZAL_WAD_START - objects_at;
    const int32_t directory_at = itell(f) - ZAL_WAD_START;
    const auto entry = [f](int32_t at, int32_t size, const char *name) {
        iputl_native(at, f);
        iputl_native(size, f);
        char stored[8] = {};
        std::memcpy(stored, name, std::strlen(name));
        iwrite(stored, sizeof stored, f);
    };
    entry(info_at, sizeof info, "MAPINFO");
    entry(objects_at, objects_size, ZAL_OBJECTS_LUMP);
    iseek(f, ZAL_WAD_START + 8, 0);
    iputl_native(directory_at, f);
}

void make(const std::string &folder, const Plan &plan) {
    const std::string base = folder + "/village";
    write_map(base, plan);
    write_objects(base, plan);
    write_layer(base + ".mz2", plan, zal_rooftop_signature, roof);
    write_layer(base + ".mz3", plan, zal_lightmap_signature, light);
}

// A corner of a layer: up to 6 columns of up to 3 rows.
template <typename Cell> void show_corner(const char *what, IFILE *in, int32_t w, int32_t h) {
    std::vector<Cell> cells(static_cast<size_t>(w) * static_cast<size_t>(h));
    iread(cells.data(), static_cast<int>(cells.size() * sizeof(Cell)), in);
    for (int y = 0; y < std::min(h, 3); ++y) {
        std::printf("  %-9s row %d:", y == 0 ? what : "", y);
        for (int x = 0; x < std::min(w, 6); ++x) std::printf(" %5d", cells[static_cast<size_t>(y) * w + x]);
        std::printf("\n");
    }
}

Stream open_layer(const std::string &name) {
    Stream in(iopen(name.c_str()));
    iseek(in.get(), ZAL_SIGNATURE_SIZE, 0);
    return in;
}

void dump(const std::string &base) {
    WORLD header{};
    {
        const Stream in = open_layer(base + ".map");
        read_WORLD(&header, in.get());
        std::printf("%s: %dx%d\n", base.c_str(), header.width, header.height);
        show_corner<uint16_t>("tiles", in.get(), header.width, header.height);
    }
    show_corner<uint8_t>("rooftops", open_layer(base + ".mz2").get(), header.width, header.height);
    show_corner<uint8_t>("lightmaps", open_layer(base + ".mz3").get(), header.width, header.height);
    const Stream in(iopen((base + ".mz1").c_str()));
    if (!GetWadEntry(in.get(), ZAL_OBJECTS_LUMP)) return;
    const int32_t count = igetl_native(in.get());
    igetl_native(in.get());
    for (int32_t i = 0; i < count && !ieof(in.get()); ++i) {
        OBJECT object{};
        read_OBJECT(&object, in.get());
        iseek(in.get(), ZAL_OBJECT_ENTRY_SIZE - ZAL_OBJECT_RECORD_SIZE, 1);
        std::printf("  object %d at column %d, row %d\n", object.object_id, object.x, object.y);
    }
}

}  // namespace

// A whole number from 1 to limit, or 0.
int32_t count_of(const char *text, long limit) {
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value > 0 && value <= limit ? static_cast<int32_t>(value) : 0;
}

// Larger maps stay well inside what the file formats' 32-bit lengths hold.
constexpr long max_side = 16384;
constexpr long max_objects = 1000000;

int main(int argc, char **argv) {
    const std::string mode = argc >= 3 ? argv[1] : "";
    if (mode == "make" && argc == 3) {
        make(argv[2], Plan{});
        return 0;
    }
    if (mode == "make" && argc == 6) {
        const int32_t width = count_of(argv[3], max_side), height = count_of(argv[4], max_side),
                      objects = count_of(argv[5], max_objects);
        if (width > 0 && height > 0 && objects > 0) {
            make(argv[2], larger(width, height, objects));
            return 0;
        }
    }
    if (mode == "dump" && argc == 3) {
        dump(argv[2]);
        return 0;
    }
    std::fputs("make_sample_map make FOLDER [WIDTH HEIGHT OBJECTS] | dump BASE\n", stdout);
    return 1;
}
