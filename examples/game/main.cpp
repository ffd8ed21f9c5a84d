// The example game's program: loads a map set its build made from a Tiled
// map (by default the village of levels/) and says what it holds.
#include <zal.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

extern "C" void osko_userexitfunction(void) {}
extern "C" OBJECT *find_id(int32_t) { return nullptr; }

namespace {

struct CloseStream {
    void operator()(IFILE *stream) const { iclose(stream); }
};
using Stream = std::unique_ptr<IFILE, CloseStream>;

// The map's header, when the .map is one of this engine's.
bool read_header(const std::string &base, WORLD &world) {
    const Stream map(iopen((base + ".map").c_str()));
    unsigned char signature[ZAL_SIGNATURE_SIZE];
    if (!map || iread(signature, ZAL_SIGNATURE_SIZE, map.get()) != ZAL_SIGNATURE_SIZE ||
        std::memcmp(signature, zal_map_signature, ZAL_SIGNATURE_SIZE) != 0)
        return false;
    read_WORLD(&world, map.get());
    return world.version == ZAL_MAP_VERSION && world.width > 0 && world.height > 0;
}

// The objects of the .mz1's "OBJECTS " lump, each record read as the engine
// reads it; -1 when the file has no such lump.
int read_objects(const std::string &base) {
    const Stream objects(iopen((base + ".mz1").c_str()));
    if (!objects || !GetWadEntry(objects.get(), ZAL_OBJECTS_LUMP)) return -1;
    const int32_t count = igetl_native(objects.get());
    igetl_native(objects.get());
    for (int32_t i = 0; i < count; ++i) {
        OBJECT object{};
        read_OBJECT(&object, objects.get());
        iseek(objects.get(), ZAL_OBJECT_ENTRY_SIZE - ZAL_OBJECT_RECORD_SIZE, SEEK_CUR);
        std::printf("  object %d at column %d, row %d\n", object.object_id, object.x, object.y);
    }
    return count;
}

}  // namespace

int main(int argc, char **argv) {
    const std::string base = argc > 1 ? argv[1] : GAME_MAPS "/village";
    WORLD world{};
    if (!read_header(base, world)) {
        std::fprintf(stderr, "%s.map is not a map\n", base.c_str());
        return 1;
    }
    std::printf("%s: %d x %d cells\n", base.c_str(), world.width, world.height);
    if (read_objects(base) < 0) {
        std::fprintf(stderr, "%s.mz1 holds no objects lump\n", base.c_str());
        return 1;
    }
    return 0;
}
