// Reading TMJ with nlohmann-json's SAX interface as the file streams by: the
// same parts as the TMX reader, layer data as arrays read straight into
// their cells or as encoded strings. Tiled writes the members of an object
// sorted by name, so a layer's data comes before its name and type, and the
// layers before the tilesets: what a layer is, is settled at its end.
#include "tiled_read.h"

#include "layer_data.h"

#include "drawing.h"

#include <nlohmann/json.hpp>
#include <zal_map_set.hpp>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <streambuf>

namespace zal::tiled {

namespace {

using Json = nlohmann::json;

std::atomic<int64_t> numbers_scanned{0};

bool json_space(int c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool digit(int c) { return c >= '0' && c <= '9'; }

enum class Scan { handed_back, not_a_tile, not_json };

// A layer's data array read here, past nlohmann-json's lexer, which spends
// some 80 ns on each number (a second of the 2048² import). The parser calls
// start_array right after it takes the '[' and reads on from the stream only
// when that returns, so the numbers can be taken from the stream first; it
// gets the stream back at the closing ']' (left for it to read), at the end
// of the file, or where a value starts that is not a plain unsigned number,
// which it then reads itself. Only what the parser would refuse as JSON, or
// the handler as a tile, is refused here.
Scan scan_data(std::streambuf &in, LayerCells &cells) {
    constexpr int end = std::char_traits<char>::eof();
    int c = in.sgetc();
    bool after_comma = false;
    int64_t scanned = 0;
    // Counted once an array: an atomic add a number would cost more than its reading.
    struct Count {
        const int64_t &scanned;
        ~Count() { numbers_scanned.fetch_add(scanned, std::memory_order_relaxed); }
    } count{scanned};
    for (;;) {
        while (json_space(c)) c = in.snextc();
        if (c == ']' && after_comma) return Scan::not_json;
        if (!digit(c)) return Scan::handed_back;
        uint64_t number = static_cast<uint64_t>(c - '0');
        c = in.snextc();
        if (number == 0 && digit(c)) return Scan::not_json;
        for (; digit(c); c = in.snextc())
            if ((number = number * 10 + static_cast<uint64_t>(c - '0')) > UINT32_MAX) return Scan::not_a_tile;
        if (c == '.' || c == 'e' || c == 'E') return Scan::not_a_tile;
        cells.push(static_cast<uint32_t>(number));
        ++scanned;
        while (json_space(c)) c = in.snextc();
        if (c == ']' || c == end) return Scan::handed_back;
        if (c != ',') return Scan::not_json;
        c = in.snextc();
        after_comma = true;
    }
}

// What an open object or array is.
enum class Role { map, properties, property, tilesets, tileset, layers, layer, data, objects, object, other };

struct Frame {
    Role role;
    std::string key;  // the member being read, in an object
};

// A layer as its members come: only at its end is it known what it is.
struct LayerParts {
    TileLayer layer;
    std::string type, encoding = "base64", compression, text;  // text: data as a string
    bool chunks = false, text_data = false;
    int64_t id = 0;
    std::vector<Object> objects;
};

class TmjReader : public nlohmann::json_sax<Json> {
public:
    TmjReader(const std::string &path, std::streambuf &in) : path_(path), in_(in) { map_.where = path; }

    std::optional<Refusal> refusal;
    TiledMap map_;

    bool null() override { return scalar("null"); }
    bool boolean(bool v) override {
        if (in(Role::map) && key() == "infinite") map_.infinite = v;
        return scalar(v ? "true" : "false");
    }
    bool number_integer(number_integer_t v) override {
        if (in(Role::data)) return not_a_tile();
        return number(static_cast<double>(v), std::to_string(v));
    }
    bool number_unsigned(number_unsigned_t v) override {
        if (in(Role::data)) {
            if (v > UINT32_MAX) return not_a_tile();
            parts_.back().layer.cells.push(static_cast<uint32_t>(v));
            return true;
        }
        return number(static_cast<double>(v), std::to_string(v));
    }
    bool number_float(number_float_t v, const string_t &text) override {
        if (in(Role::data)) return not_a_tile();
        return number(v, text);
    }
    bool string(string_t &v) override {
        if (in(Role::layer) && key() == "data") {
            parts_.back().text = std::move(v);
            parts_.back().text_data = true;
            return true;
        }
        return scalar(v);
    }
    bool binary(binary_t &) override { return true; }

    bool start_object(std::size_t) override {
        Role role = Role::other;
        if (frames_.empty())
            role = Role::map;
        else if (in(Role::properties))
            role = Role::property;
        else if (in(Role::tilesets))
            role = Role::tileset;
        else if (in(Role::layers))
            role = Role::layer;
        else if (in(Role::objects))
            role = Role::object;
        if (role == Role::property) property_ = {};
        if (role == Role::tileset) tileset_ = {};
        if (role == Role::layer) parts_.emplace_back();
        if (role == Role::object) parts_.back().objects.push_back({});
        frames_.push_back({role, ""});
        return true;
    }
    bool key(string_t &k) override {
        frames_.back().key = std::move(k);
        return true;
    }
    bool end_object() override {
        const Role role = frames_.back().role;
        frames_.pop_back();
        if (role == Role::property && properties_) properties_->push_back(std::move(property_));
        if (role == Role::tileset) return end_tileset();
        if (role == Role::layer) return end_layer();
        if (role == Role::object) {
            Object &o = parts_.back().objects.back();
            o.where = path_ + ": object " + std::to_string(o.id);
        }
        return true;
    }
    bool start_array(std::size_t) override {
        Role role = Role::other;
        const std::string k = frames_.empty() ? "" : key();
        if (in(Role::map) && k == "properties") {
            role = Role::properties;
            properties_ = &map_.properties;
        } else if (in(Role::object) && k == "properties") {
            role = Role::properties;
            properties_ = &parts_.back().objects.back().properties;
        } else if (in(Role::map) && k == "tilesets") {
            role = Role::tilesets;
        } else if ((in(Role::map) || in(Role::layer)) && k == "layers") {
            role = Role::layers;
        } else if (in(Role::layer) && k == "chunks") {
            parts_.back().chunks = true;
        } else if (in(Role::layer) && k == "objects") {
            role = Role::objects;
        } else if (in(Role::layer) && k == "data") {
            role = Role::data;
            // Room for the largest layer an import takes; only the cells
            // read are ever touched.
            parts_.back().layer.cells =
                LayerCells::store(maps::tile_grid_start, mapset::max_pixels, mapset::max_pixels);
        }
        frames_.push_back({role, ""});
        if (role != Role::data) return true;
        switch (scan_data(in_, parts_.back().layer.cells)) {
            case Scan::handed_back: return true;
            case Scan::not_a_tile: return not_a_tile();
            case Scan::not_json:
                return refuse(path_ + ": not a Tiled JSON map: a layer's data is not numbers separated by commas");
        }
        return true;
    }
    bool end_array() override {
        if (frames_.back().role == Role::properties) properties_ = nullptr;
        frames_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &e) override {
        if (!refusal) refusal = Refusal{path_ + ": not a Tiled JSON map: " + e.what()};
        return false;
    }

private:
    bool in(Role role) const { return !frames_.empty() && frames_.back().role == role; }
    const std::string &key() const { return frames_.back().key; }

    bool refuse(std::string message) {
        refusal = Refusal{std::move(message)};
        return false;
    }
    bool not_a_tile() { return refuse(path_ + ": a layer's data holds something other than a tile number"); }

    // A number: its value for the fields read as numbers, its text for a
    // property's value.
    bool number(double v, const std::string &text) {
        if (frames_.empty()) return true;
        // A JSON number may lie past any integer's range: such a one is the
        // range's nearest end (a size there is refused as too large).
        constexpr double past = 9.2e18;
        const int64_t whole = std::isnan(v) ? 0
                              : v >= past   ? INT64_MAX
                              : v <= -past  ? INT64_MIN
                                            : static_cast<int64_t>(v);
        const std::string &k = key();
        if (in(Role::map)) {
            if (k == "width") map_.width = whole;
            if (k == "height") map_.height = whole;
            if (k == "tilewidth") map_.tile_width = whole;
            if (k == "tileheight") map_.tile_height = whole;
        } else if (in(Role::tileset)) {
            if (k == "firstgid") tileset_.firstgid = static_cast<uint32_t>(whole);
            if (k == "tilecount") tileset_.tilecount = static_cast<uint32_t>(whole);
        } else if (in(Role::layer)) {
            if (k == "width") parts_.back().layer.width = whole;
            if (k == "height") parts_.back().layer.height = whole;
            if (k == "id") parts_.back().id = whole;
        } else if (in(Role::object)) {
            Object &o = parts_.back().objects.back();
            if (k == "id") o.id = whole;
            if (k == "x") o.x = v;
            if (k == "y") o.y = v;
            if (k == "width") o.width = v;
            if (k == "height") o.height = v;
        }
        return scalar(text);
    }

    // A string, or any value's text: what the members read as text take.
    bool scalar(const std::string &v) {
        if (frames_.empty()) return true;
        const std::string &k = key();
        if (in(Role::map) && k == "orientation") map_.orientation = v;
        if (in(Role::property)) {
            if (k == "name") property_.name = v;
            if (k == "type") property_.type = v;
            if (k == "value") property_.value = v;
        }
        if (in(Role::tileset)) {
            if (k == "name") tileset_.name = v;
            if (k == "source") source_ = v;
        }
        if (in(Role::layer)) {
            LayerParts &p = parts_.back();
            if (k == "name") p.layer.name = v;
            if (k == "type") p.type = v;
            if (k == "encoding") p.encoding = v;
            if (k == "compression") p.compression = v;
        }
        if (in(Role::object) && k == "name") parts_.back().objects.back().name = v;
        return true;
    }

    bool end_tileset() {
        if (source_.empty()) {
            tileset_.where = path_;
            map_.tilesets.push_back(std::move(tileset_));
            return true;
        }
        auto external = read_tileset_file(path_, source_, tileset_.firstgid);
        source_.clear();
        if (auto *refused = std::get_if<Refusal>(&external)) return refuse(std::move(refused->message));
        map_.tilesets.push_back(std::move(std::get<Tileset>(external)));
        return true;
    }

    bool end_layer() {
        LayerParts p = std::move(parts_.back());
        parts_.pop_back();
        p.layer.where = path_ + ": layer '" + p.layer.name + "'";
        if (p.type == "objectgroup" && p.layer.name == "objects") {
            map_.has_objects = true;
            map_.objects_where = path_;
            map_.objects = std::move(p.objects);
        }
        if (p.type != "tilelayer") return true;
        if (p.chunks) return refuse(p.layer.where + " is in chunks (an infinite map)");
        if (p.text_data) {
            p.layer.cells = LayerCells::store(maps::tile_grid_start, 0, mapset::max_pixels);
            LayerDecoder decoder(p.layer.cells, p.encoding, p.compression, p.layer.where);
            decoder.feed(p.text);
            p.text = std::string();
            if (auto refused = decoder.finish()) return refuse(std::move(refused->message));
        }
        map_.layers.push_back(std::move(p.layer));
        return true;
    }

    const std::string &path_;
    std::streambuf &in_;
    std::vector<Frame> frames_;
    std::vector<Property> *properties_ = nullptr;
    Property property_;
    Tileset tileset_;
    std::string source_;
    std::vector<LayerParts> parts_;
};

}  // namespace

std::variant<TiledMap, Refusal> read_tmj(const std::string &path, size_t block) {
    const std::unique_ptr<char[]> buffer(new char[block]);
    std::ifstream in;
    in.rdbuf()->pubsetbuf(buffer.get(), static_cast<std::streamsize>(block));
    in.open(path, std::ios::binary);
    if (!in) return Refusal{path + ": cannot open: " + std::strerror(errno)};
    TmjReader reader(path, *in.rdbuf());
    const bool whole = Json::sax_parse(in, &reader);
    if (reader.refusal) return std::move(*reader.refusal);
    if (!whole) return Refusal{path + ": not a Tiled JSON map"};
    return std::move(reader.map_);
}

int64_t tmj_numbers_scanned() { return numbers_scanned.load(std::memory_order_relaxed); }

}  // namespace zal::tiled
