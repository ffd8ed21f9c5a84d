// A Tiled map back to the four files of its map set: the layers' tile
// numbers mapped back to values through their tilesets, the objects'
// records (moved ones at their new cells) and the kept properties, with a
// refusal for whatever the engine can't hold.
#include "set_image.h"

#include "base64.h"
#include "drawing.h"
#include "set_properties.h"

#include <duvazav_bytes.hpp>
#include <zal_map_set.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace zal::tiled {

namespace {

// Rebuilds the tiles, rooftops, lightmaps and objects files from a parsed Tiled map, with the help
// of properties the map carries. from_tiled() first checks the map's shape and decodes those
// properties, then turns each tile layer's store into a file in place, and last writes the object
// entries between the kept head and tail. The helpers report trouble by returning a Refusal, which
// from_tiled() hands on at once, while shared object ids only add warnings. The layers' stores are
// moved into the result, so a map can be converted only once.
constexpr int32_t off_map = 65535;  // a column or row before the map's first

void put32(std::string &out, uint32_t v) {
    uint8_t b[4];
    duvazav::store_little(v, b);
    out.append(reinterpret_cast<const char *>(b), 4);
}

void set32(std::string &bytes, size_t at, uint32_t v) {
    // Overwrites four bytes that must already exist: at + 4 may not pass the string's end, since
    // nothing is checked or grown here. The same holds for get32().
    duvazav::store_little(v, reinterpret_cast<uint8_t *>(bytes.data() + at));
}

uint32_t get32(const std::string &bytes, size_t at) {
    return duvazav::load_little<uint32_t>(reinterpret_cast<const uint8_t *>(bytes.data() + at));
}

std::optional<uint32_t> hex_word(const std::string &text) {
    uint32_t v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    // Parsing stops at the first character that is no hex digit, so the end is compared too. The
    // length test asks for leading zeros: "0000001F" gives 31, "1F" gives nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.size() != 8) return std::nullopt;
    return v;
}

// The kept parts of the set, decoded.
struct Kept {
    uint32_t version = 0, objects_word = 0;
    int64_t objects_count = 0;
    std::string header, objects_head, objects_tail;
};

std::variant<Kept, Refusal> kept(const TiledMap &map) {
    const auto refuse = [&](const char *name, const char *what) {
        return Refusal{map.where + ": the map property " + name + " " + what +
                       " (is this a map written by zal map export?)"};
    };
    const auto text = [&](const char *name) -> const std::string * {
        const Property *p = find(map.properties, name);
        return p ? &p->value : nullptr;
    };
    Kept k;
    // Presence is settled for all six names first, so the pointers text() returns below can be
    // dereferenced without a test.
    for (const char *name :
         {keep::version, keep::header, keep::objects_head, keep::objects_word, keep::objects_tail, keep::objects_count})
        if (!text(name)) return refuse(name, "is missing");
    const auto version = hex_word(*text(keep::version));
    if (!version) return refuse(keep::version, "is not 8 hex digits");
    const auto word = hex_word(*text(keep::objects_word));
    if (!word) return refuse(keep::objects_word, "is not 8 hex digits");
    k.version = *version;
    k.objects_word = *word;
    auto header = base64_decode(*text(keep::header));
    if (!header || header->size() != 140) return refuse(keep::header, "is not 140 bytes in base64");
    auto head = base64_decode(*text(keep::objects_head));
    // shift_past() reads and writes the container's words at ZAL_WAD_START + 4 and + 8, so the
    // head must reach at least 12 bytes past ZAL_WAD_START.
    if (!head || head->size() < ZAL_WAD_START + 12)
        return refuse(keep::objects_head, "is not the head of an objects file in base64");
    auto tail = base64_decode(*text(keep::objects_tail));
    if (!tail) return refuse(keep::objects_tail, "is not base64");
    const std::string &count = *text(keep::objects_count);
    // This is the number of records the kept offsets were made for; shift_past() needs it to find
    // where the old records ended.
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), k.objects_count);
    if (error != std::errc() || end != count.data() + count.size() || k.objects_count < 0)
        return refuse(keep::objects_count, "is not a count");
    k.header = std::move(*header);
    k.objects_head = std::move(*head);
    k.objects_tail = std::move(*tail);
    return k;
}

TileLayer *layer_named(TiledMap &map, const std::string &name) {
    // The first layer of that name is taken. It is returned for writing because from_tiled()
    // rewrites its cells and then moves them out.
    for (TileLayer &l : map.layers)
        if (l.name == name) return &l;
    return nullptr;
}

std::string cell_name(const TileLayer &layer, int64_t i) {
    // Cells are counted row by row from 0: in a layer 10 wide, cell 25 is column 5, row 2.
    return "cell " + std::to_string(i % layer.width) + "," + std::to_string(i / layer.width) +
           " (column,row) of layer '" + layer.name + "'";
}

// The layer's numbers turned into values in place, each of `bytes` bytes
// from byte `at` of its store (never past the number it comes from); a
// refusal for a tile the layer's values can't come from.
std::optional<Refusal> layer_values(const TiledMap &map, TileLayer &layer, uint32_t largest, size_t at, int bytes) {
    std::vector<const Tileset *> sets;
    for (const Tileset &t : map.tilesets) sets.push_back(&t);
    // The lookup below is a binary search by firstgid, which needs this order; the pointers are
    // sorted so that the map's own list stays as it is.
    std::sort(sets.begin(), sets.end(), [](const Tileset *a, const Tileset *b) { return a->firstgid < b->firstgid; });
    auto *out = reinterpret_cast<uint8_t *>(layer.cells.bytes().data()) + at;
    // The numbers of the tileset last found: a layer's tiles mostly share one.
    uint32_t low = 1, high = 1, first = 0;
    const int64_t cells = layer.cells.size();
    for (int64_t i = 0; i < cells; ++i) {
        // Number and value share the store, so the number is read before its value is written.
        // One-byte values trail further and further behind the two-byte cells, so no unread cell
        // is overwritten.
        const uint32_t gid = layer.cells.gid(i);
        uint32_t value = 0;
        // low and high start equal, which makes the range empty and sends the first nonzero number
        // to the lookup.
        if (gid >= low && gid < high) {
            value = gid - first;
        } else if (gid != 0) {
            // Flags are tested before the lookup, because a flagged number would otherwise be
            // searched for as a very large tile number.
            if (gid & flag_bits) {
                char flags[16];
                std::snprintf(flags, sizeof flags, "0x%08X", gid & flag_bits);
                return Refusal{layer.where + ": " + cell_name(layer, i) + " is flipped or rotated (flag bits " + flags +
                               "); the engine draws no flips"};
            }
            // Finds the first tileset that starts past the number; the one before it is the owner.
            // With tilesets starting at 1 and 101, number 150 belongs to the second and its value
            // is 150 - 101 = 49.
            const auto after = std::upper_bound(sets.begin(), sets.end(), gid,
                                                [](uint32_t g, const Tileset *t) { return g < t->firstgid; });
            if (after == sets.begin())
                return Refusal{layer.where + ": " + cell_name(layer, i) + " holds tile " + std::to_string(gid) +
                               ", of no tileset"};
            const Tileset &set = **(after - 1);
            if (set.name != layer.name)
                return Refusal{layer.where + ": " + cell_name(layer, i) + " holds a tile of tileset '" + set.name +
                               "', not of tileset '" + layer.name + "'"};
            first = low = set.firstgid;
            // The remembered range ends where the next tileset starts, and at the latest just past
            // the largest number without flag bits, so a flipped tile can't match it and slip by
            // the flag test.
            high = after == sets.end() ? ~flag_bits + 1 : std::min((*after)->firstgid, ~flag_bits + 1);
            value = gid - first;
        }
        if (value > largest)
            return Refusal{layer.where + ": " + cell_name(layer, i) + " holds value " + std::to_string(value) +
                           ", more than the layer's largest, " + std::to_string(largest)};
        // The value is at most `largest`, which the callers set to 65535 for two bytes and 255 for
        // one, so the casts below lose nothing.
        if (bytes == 2)
            duvazav::store_little(static_cast<uint16_t>(value), out + 2 * i);
        else
            out[i] = static_cast<uint8_t>(value);
    }
    return std::nullopt;
}

// Whether a position Tiled read is that one: exactly (TMJ) or as TMX writes
// a position, to 6 significant digits.
bool written_as(double position, double exact) {
    if (position == exact) return true;
    char text[32];
    // The exact position is put through the same rounding and read back: 1048544 becomes
    // "1.04854e+06", which reads as 1048540 and so matches a position of 1048540.
    std::snprintf(text, sizeof text, "%g", exact);
    return position == std::strtod(text, nullptr);
}

// Whether Tiled holds the object where it was exported.
bool unmoved(double position, int32_t cell, int64_t tile_size) {
    return written_as(position, static_cast<double>(cell) * static_cast<double>(tile_size));
}

// The cell a moved object's position lies in. A cell's corner as TMX writes
// it is that cell (Tiled moves objects by whole tiles when it resizes a map,
// and 1048544 is written 1.04854e+06, which lies in the cell before). Before
// the first column or row is 65535, as the resizer stores it.
std::optional<int32_t> cell_of(double position, int64_t tile_size) {
    const auto size = static_cast<double>(tile_size);
    // The nearest corner is tried first, and the cell containing the point only if that corner
    // doesn't match. With tiles of 32, position 120 rounds to cell 4, whose corner is 128, so the
    // floor of 3.75 gives cell 3.
    double cell = std::round(position / size);
    if (!written_as(position, cell * size)) cell = std::floor(position / size);
    // Written as a negated range test so that NaN fails it as well; converting a double outside
    // the range to int32_t would be undefined.
    if (!(cell >= std::numeric_limits<int32_t>::min() && cell <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    // With tiles of 32, position -10 floors to cell -1 and is stored as 65535.
    return cell < 0 ? off_map : static_cast<int32_t>(cell);
}

// The object's entry written at `entry` (its stored record, at its new cell
// when moved), decoded in place: no string an object.
std::optional<Refusal> object_entry(const TiledMap &map, const Object &o, uint8_t *entry) {
    const auto named = [&] { return "object '" + o.name + "' (id " + std::to_string(o.id) + ")"; };
    const Property *record = find(o.properties, keep::record);
    size_t size = 0;
    Base64Decoder decoder;
    if (!record ||
        !decoder.feed(record->value,
                      [&](uint8_t b) {
                          // Bytes past the entry are counted but not written, so an overlong
                          // record can't run into the next object's entry, and the size test below
                          // still sees it.
                          if (size < ZAL_OBJECT_ENTRY_SIZE) entry[size] = b;
                          ++size;
                      }) ||
        !decoder.finish())
        return Refusal{o.where + ": " + named() + " has no " + keep::record + " property of its stored record"};
    if (size != ZAL_OBJECT_ENTRY_SIZE)
        return Refusal{o.where + ": " + named() + ": its " + keep::record + " is not " +
                       std::to_string(ZAL_OBJECT_ENTRY_SIZE) + " bytes"};
    // The property overrides the id inside the record; without it the record's own id stays. A
    // negative id is stored as its 32-bit two's complement.
    if (const Property *id = find(o.properties, keep::object_id)) {
        int32_t value = 0;
        const auto [end, error] = std::from_chars(id->value.data(), id->value.data() + id->value.size(), value);
        if (error != std::errc() || end != id->value.data() + id->value.size())
            return Refusal{o.where + ": " + named() + ": its object_id is not a 32-bit number"};
        duvazav::store_little(static_cast<uint32_t>(value), entry + 160);
    }
    const struct {
        double position;
        size_t word;
        int64_t tile_size;
    } axes[] = {{o.x, 24, map.tile_width}, {o.y, 28, map.tile_height}};
    for (const auto &a : axes) {
        // Each axis is judged by itself, and an unmoved one keeps its stored word untouched, so an
        // object moved only sideways keeps its row exactly.
        if (unmoved(a.position, duvazav::load_little<int32_t>(entry + a.word), a.tile_size)) continue;
        const auto cell = cell_of(a.position, a.tile_size);
        if (!cell) return Refusal{o.where + ": " + named() + " lies past the cells a map can number"};
        duvazav::store_little(static_cast<uint32_t>(*cell), entry + a.word);
    }
    return std::nullopt;
}

// Two objects of one object_id: the later ones are copies, warned of, or
// given the ids after the largest when renumbering. The objects' entries
// lie in order from byte `at` of the objects file.
void shared_ids(const TiledMap &map, std::string &objects, size_t at, bool renumber,
                std::vector<std::string> &warnings) {
    // The ids are read from the finished entries, not from the properties, so object_entry() must
    // have filled each entry before this runs.
    const auto id_at = [&](size_t i) { return at + i * ZAL_OBJECT_ENTRY_SIZE + 160; };
    const size_t count = map.objects.size();
    // Hashed: a tree of 100,000 ids costs more than their reading.
    std::unordered_map<int32_t, size_t> first;
    first.reserve(count);
    int32_t largest = INT32_MIN;
    // The largest id is taken over all objects before any new one is given out, so a new id can't
    // meet one further down: 5, 7, 5 becomes 5, 7, 8.
    for (size_t i = 0; i < count; ++i) largest = std::max(largest, static_cast<int32_t>(get32(objects, id_at(i))));
    for (size_t i = 0; i < count; ++i) {
        const auto id = static_cast<int32_t>(get32(objects, id_at(i)));
        const auto [seen, added] = first.emplace(id, i);
        if (added) continue;
        const Object &o = map.objects[i];
        std::string said = o.where + ": object '" + o.name + "' (id " + std::to_string(o.id) + ") has object_id " +
                           std::to_string(id) + ", as object '" + map.objects[seen->second].name + "' (id " +
                           std::to_string(map.objects[seen->second].id) + ") has";
        // The limit is tested before the increment, which would overflow at INT32_MAX; from there
        // on copies keep their id and are only warned of.
        if (renumber && largest < INT32_MAX) {
            set32(objects, id_at(i), static_cast<uint32_t>(++largest));
            first.emplace(largest, i);
            said += "; it is given object_id " + std::to_string(largest);
        } else {
            said += renumber ? "; no free object_id is left after it" : "; --renumber gives copies the next free ids";
        }
        warnings.push_back(std::move(said));
    }
}

// Offsets of the container that lie past the records move with their count.
void shift_past(std::string &mz1, size_t old_end, int64_t delta, int64_t old_count, int64_t new_count, size_t lump) {
    const auto shifted = [&](uint32_t offset) {
        // Offsets in the container count from ZAL_WAD_START, old_end from the start of the file,
        // hence the sum. delta is negative when objects were removed.
        return ZAL_WAD_START + int64_t{offset} >= static_cast<int64_t>(old_end) ? static_cast<uint32_t>(offset + delta)
                                                                                : offset;
    };
    const uint32_t entries = get32(mz1, ZAL_WAD_START + 4);
    // The tail already lies at its new place when this runs, so the directory's offset is shifted
    // first and the entries are read through the new one.
    const uint32_t directory = shifted(get32(mz1, ZAL_WAD_START + 8));
    set32(mz1, ZAL_WAD_START + 8, directory);
    for (uint64_t i = 0; i < entries; ++i) {
        const uint64_t at = ZAL_WAD_START + uint64_t{directory} + i * ZAL_WAD_ENTRY_SIZE;
        // The entry count comes from the kept head, so the walk stops where the directory would
        // run past the end of the file.
        if (at + ZAL_WAD_ENTRY_SIZE > mz1.size()) break;
        const uint32_t offset = get32(mz1, at);
        // The objects lump starts before its records, so its offset stays while its size changes.
        // It is recognised by its offset and old size together; going from 10 objects to 12 adds
        // two entry sizes.
        if (ZAL_WAD_START + uint64_t{offset} == lump &&
            get32(mz1, at + 4) == ZAL_OBJECTS_HEAD_SIZE + ZAL_OBJECT_ENTRY_SIZE * old_count)
            set32(mz1, at + 4, static_cast<uint32_t>(ZAL_OBJECTS_HEAD_SIZE + ZAL_OBJECT_ENTRY_SIZE * new_count));
        set32(mz1, at, shifted(offset));
    }
}

}  // namespace

const Property *find(const std::vector<Property> &properties, const std::string &name) {
    // The first property of the name wins. The pointer leads into the vector and holds only while
    // that isn't changed.
    for (const Property &p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

std::variant<SetImage, Refusal> from_tiled(TiledMap &map, bool renumber, std::vector<std::string> &warnings) {
    if (map.orientation != "orthogonal")
        return Refusal{map.where + ": the map is " + (map.orientation.empty() ? "of no orientation" : map.orientation) +
                       ", not orthogonal"};
    if (map.infinite) return Refusal{map.where + ": the map is infinite; the engine's maps have a fixed size"};
    if (map.tile_width <= 0 || map.tile_height <= 0) return Refusal{map.where + ": the map has no tile size"};
    // The comparisons with INT32_MAX come first so that a larger side is refused before the casts
    // could cut it down to a usable one.
    if (map.width > INT32_MAX || map.height > INT32_MAX ||
        !maps::usable({static_cast<int32_t>(map.width), static_cast<int32_t>(map.height)}))
        return Refusal{map.where + ": a map must be at least 1 x 1 and hold at most " +
                       std::to_string(maps::max_cells) + " cells; this one is " + std::to_string(map.width) + " x " +
                       std::to_string(map.height)};
    // Only maps that `zal map preview` can draw whole, one pixel a cell.
    if (map.width > mapset::max_side || map.height > mapset::max_side || map.width * map.height > mapset::max_pixels)
        return Refusal{map.where + ": the map is " + std::to_string(map.width) + " x " + std::to_string(map.height) +
                       ", more than zal map preview draws (" + std::to_string(mapset::max_pixels) + " cells, " +
                       std::to_string(mapset::max_side) + " a side)"};
    // The kept properties are decoded before any layer is touched, so a map without them is
    // refused with its cells unchanged. A later refusal may leave cells already overwritten with
    // values.
    auto k = kept(map);
    if (auto *refused = std::get_if<Refusal>(&k)) return std::move(*refused);
    const Kept &keep = std::get<Kept>(k);
    const maps::MapSize size{static_cast<int32_t>(map.width), static_cast<int32_t>(map.height)};
    const auto cells = static_cast<size_t>(size.cells());

    TileLayer *layers[3];
    const char *names[] = {"tiles", "roofs", "light"};
    // The order matters below: layer 0 becomes the file of two-byte values, layers 1 and 2 the
    // files of one byte a cell.
    for (int i = 0; i < 3; ++i) {
        layers[i] = layer_named(map, names[i]);
        if (!layers[i]) return Refusal{map.where + ": the map has no tile layer '" + names[i] + "'"};
        if (layers[i]->width != map.width || layers[i]->height != map.height)
            return Refusal{layers[i]->where + ": layer '" + names[i] + "' is " + std::to_string(layers[i]->width) +
                           " x " + std::to_string(layers[i]->height) + ", the map " + std::to_string(map.width) +
                           " x " + std::to_string(map.height)};
        // layer_values() walks the layer's own count, while the files are sized from the map's;
        // only when the two agree is each cell of the file filled.
        if (layers[i]->cells.size() != size.cells())
            return Refusal{layers[i]->where + ": the layer holds " + std::to_string(layers[i]->cells.size()) +
                           " tiles, the map's size asks for " + std::to_string(size.cells())};
    }
    if (!map.has_objects) return Refusal{map.where + ": the map has no object layer 'objects'"};

    // Each layer's store becomes its file: the values written over the
    // numbers, the file's head before them.
    SetImage set;
    // The values start at tile_grid_start, which leaves the bytes before it free for the signature
    // and head written next.
    if (auto refused = layer_values(map, *layers[0], 65535, maps::tile_grid_start, 2)) return std::move(*refused);
    set.tiles = std::move(layers[0]->cells.bytes());
    set.tiles.resize(static_cast<size_t>(maps::tile_grid_length(size)));  // the store grows in steps
    set.tiles.replace(0, ZAL_SIGNATURE_SIZE, reinterpret_cast<const char *>(zal_map_signature), ZAL_SIGNATURE_SIZE);
    std::string head;
    // The version goes in with its highest byte first, unlike the little-endian words after it:
    // 01020304 is written as bytes 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) head += static_cast<char>((keep.version >> shift) & 0xFF);
    put32(head, static_cast<uint32_t>(size.width));
    put32(head, static_cast<uint32_t>(size.height));
    head += keep.header;
    // As many bytes are replaced as are put in, so the grid behind the head doesn't move.
    set.tiles.replace(ZAL_SIGNATURE_SIZE, head.size(), head);
    struct {
        std::string &bytes;
        const unsigned char *signature;
        TileLayer *layer;
    } byte_layers[] = {{set.rooftops, zal_rooftop_signature, layers[1]},
                       {set.lightmaps, zal_lightmap_signature, layers[2]}};
    for (auto &b : byte_layers) {
        if (auto refused = layer_values(map, *b.layer, 255, ZAL_SIGNATURE_SIZE, 1)) return std::move(*refused);
        b.bytes = std::move(b.layer->cells.bytes());
        b.bytes.replace(0, ZAL_SIGNATURE_SIZE, reinterpret_cast<const char *>(b.signature), ZAL_SIGNATURE_SIZE);
        // One-byte values fill only part of a store made for two bytes a cell; the resize cuts off
        // the leftover numbers behind them.
        b.bytes.resize(ZAL_SIGNATURE_SIZE + cells);
    }

    // Keeps the head and the records together within INT32_MAX bytes, so the count fits its 32-bit
    // word.
    if (map.objects.size() > static_cast<size_t>((INT32_MAX - keep.objects_head.size()) / ZAL_OBJECT_ENTRY_SIZE))
        return Refusal{map.objects_where + ": more objects than an objects file can hold"};
    const auto count = static_cast<int64_t>(map.objects.size());
    set.objects = keep.objects_head;
    put32(set.objects, static_cast<uint32_t>(count));
    put32(set.objects, keep.objects_word);
    // The entries written straight into the file, in their objects' order.
    const size_t records = set.objects.size();
    set.objects.resize(records + static_cast<size_t>(count) * ZAL_OBJECT_ENTRY_SIZE);
    // Taken after the resize, which may move the string's buffer, and used up before the tail is
    // appended, which may move it again.
    auto *entries = reinterpret_cast<uint8_t *>(set.objects.data()) + records;
    for (size_t i = 0; i < map.objects.size(); ++i)
        if (auto refused = object_entry(map, map.objects[i], entries + i * ZAL_OBJECT_ENTRY_SIZE))
            return std::move(*refused);
    // Runs once all entries are written, because a copy can only be told, and a free id chosen,
    // with all the ids in place.
    shared_ids(map, set.objects, records, renumber, warnings);
    set.objects += keep.objects_tail;
    // Comes after the tail is appended, since the directory to correct may lie in it. With an
    // unchanged count the kept offsets and sizes still hold.
    if (count != keep.objects_count)
        shift_past(
            set.objects, keep.objects_head.size() + ZAL_OBJECTS_HEAD_SIZE + ZAL_OBJECT_ENTRY_SIZE * keep.objects_count,
            (count - keep.objects_count) * ZAL_OBJECT_ENTRY_SIZE, keep.objects_count, count, keep.objects_head.size());
    return set;
}

}  // namespace zal::tiled
