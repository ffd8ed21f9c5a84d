// Reading TMX with expat as the file streams by: the map's attributes and
// properties, tilesets, tile layers in every encoding (or as <tile>
// elements) decoded straight into their cells, and the object layer
// "objects"; every message names the file and the element's line.
#include "tiled_read.h"

#include "drawing.h"
#include "layer_data.h"

#include <expat.h>
#include <zal_map_set.hpp>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zal::tiled {

namespace {

// Expat passes names and values in turn, ended by a null, hence the step of two. The pointer
// returned is into expat's own memory and holds only during the handler call, so what is kept must
// be copied.
const char *attribute(const XML_Char **atts, const char *name) {
    for (; *atts; atts += 2)
        if (std::strcmp(atts[0], name) == 0) return atts[1];
    return nullptr;
}

// A missing attribute and an empty one look the same here; where the difference counts, as for a
// property's value, attribute() is called directly.
std::string text(const XML_Char **atts, const char *name) {
    const char *v = attribute(atts, name);
    return v ? v : "";
}

// A missing attribute or one with no leading number gives 0, text after the digits is ignored
// (12px gives 12), and a number out of range stops at the limit of the type.
int64_t integer(const XML_Char **atts, const char *name) {
    const char *v = attribute(atts, name);
    return v ? std::strtoll(v, nullptr, 10) : 0;
}

double real(const XML_Char **atts, const char *name) {
    const char *v = attribute(atts, name);
    return v ? std::strtod(v, nullptr) : 0;
}

// A layer is decoded only at the map's size and within what an import
// takes; any other is refused by its size, unread.
bool decodable(const TiledMap &map, const TileLayer &layer) {
    // The sides are checked before they are multiplied, so the product is taken only of two
    // numbers from 1 to max_side.
    return layer.width == map.width && layer.height == map.height && map.width > 0 && map.height > 0 &&
           map.width <= mapset::max_side && map.height <= mapset::max_side &&
           map.width * map.height <= mapset::max_pixels;
}

// The elements whose children are read.
enum class Tag { map, properties, object, objectgroup, layer, data, other };

// Elements mapped to other still take a place on the stack, so their children see other as the
// parent and are not taken for children of an element further out.
Tag tag_of(std::string_view name) {
    if (name == "map") return Tag::map;
    if (name == "properties") return Tag::properties;
    if (name == "object") return Tag::object;
    if (name == "objectgroup") return Tag::objectgroup;
    if (name == "layer") return Tag::layer;
    if (name == "data") return Tag::data;
    return Tag::other;
}

// A reader for one file. The caller asks for room, fills it and calls feed, which has expat call
// start, end and characters; these build map_ or set refusal_, and result() hands over one of them
// at the end.
class TmxReader {
public:
    TmxReader(const std::string &path) : path_(path), parser_(XML_ParserCreate(nullptr), XML_ParserFree) {
        // Expat keeps this pointer for its callbacks, so the reader must stay at the same address
        // while it parses.
        XML_SetUserData(parser_.get(), this);
        XML_SetElementHandler(
            parser_.get(),
            [](void *self, const XML_Char *name, const XML_Char **atts) {
                static_cast<TmxReader *>(self)->start(name, atts);
            },
            [](void *self, const XML_Char *name) { static_cast<TmxReader *>(self)->end(name); });
        XML_SetCharacterDataHandler(parser_.get(), [](void *self, const XML_Char *s, int length) {
            static_cast<TmxReader *>(self)->characters(std::string_view(s, static_cast<size_t>(length)));
        });
    }

    // Room in the parser's buffer for the next piece of the file.
    char *room(size_t size) {
        // Expat takes an int, so a larger size is never passed on and gets the same refusal as a
        // failed allocation.
        void *buffer = size <= INT_MAX ? XML_GetBuffer(parser_.get(), static_cast<int>(size)) : nullptr;
        if (!buffer && !refusal_) refusal_ = Refusal{path_ + ": cannot read: out of memory"};
        return static_cast<char *>(buffer);
    }

    // The piece read into that room; false once the map is refused.
    bool feed(size_t size, bool last) {
        // The cast is in range because room() gave out no more than INT_MAX. With last set, expat
        // treats the document as complete, so a file cut off inside an element fails here.
        if (XML_ParseBuffer(parser_.get(), static_cast<int>(size), last) == XML_STATUS_OK) return true;
        if (!refusal_)
            refusal_ = Refusal{here() + ": not well-formed XML: " + XML_ErrorString(XML_GetErrorCode(parser_.get()))};
        // After refuse() stops the parser, expat reports an error too; the test above keeps the
        // handler's own message from being replaced by that one.
        return false;
    }

    // Moves the outcome out, so it is to be called once, after the last piece. A refusal wins over
    // whatever part of the map was built.
    std::variant<TiledMap, Refusal> result() {
        if (refusal_) return std::move(*refusal_);
        return std::move(map_);
    }

private:
    std::string here() const { return path_ + ":" + std::to_string(XML_GetCurrentLineNumber(parser_.get())); }

    void refuse(std::string message) {
        refusal_ = Refusal{std::move(message)};
        // XML_FALSE ends the parse for good, with no resuming. Expat may still deliver a callback
        // after this, such as the end of an empty element, so the handlers must cope with being
        // called once more.
        XML_StopParser(parser_.get(), XML_FALSE);
    }

    void start(const char *name, const XML_Char **atts) {
        const std::string_view element(name);
        // Taken before the push below, while the top of the stack is still the enclosing element.
        const Tag parent = open_.empty() ? Tag::other : open_.back();
        // Pushed before any branch can refuse or return, so that the pop in end() always has its
        // match.
        open_.push_back(tag_of(element));
        if (open_.size() == 1) {
            if (element != "map") return refuse(path_ + ": no <map> element");
            map_.where = here();
            map_.orientation = text(atts, "orientation");
            map_.infinite = integer(atts, "infinite") != 0;
            map_.width = integer(atts, "width");
            map_.height = integer(atts, "height");
            map_.tile_width = integer(atts, "tilewidth");
            map_.tile_height = integer(atts, "tileheight");
        } else if (element == "properties") {
            // A class property holds a list of its own, which is passed over.
            property_lists_.push_back(parent == Tag::map                 ? &map_.properties
                                      : parent == Tag::object && object_ ? &map_.objects.back().properties
                                                                         : nullptr);
        } else if (element == "property" && parent == Tag::properties && properties()) {
            const char *value = attribute(atts, "value");
            const char *type = attribute(atts, "type");
            properties()->push_back({text(atts, "name"), type ? type : "string", value ? value : ""});
            // With no value attribute, the depth is kept so that characters() gathers the text
            // right inside this element: 3 for a property of the map itself (map, properties,
            // property). Text of elements nested deeper is left out.
            property_depth_ = value ? 0 : open_.size();
        } else if (element == "tileset" && parent == Tag::map) {
            const auto firstgid = static_cast<uint32_t>(integer(atts, "firstgid"));
            // A source attribute means the tileset is in a file of its own; path_ is passed along
            // with it, and a refusal there refuses the whole map.
            if (const char *source = attribute(atts, "source")) {
                auto external = read_tileset_file(path_, source, firstgid);
                if (auto *refused = std::get_if<Refusal>(&external)) return refuse(std::move(refused->message));
                map_.tilesets.push_back(std::move(std::get<Tileset>(external)));
            } else {
                // For a tileset written in the map, only these attributes and the line are taken;
                // its child elements have no branch here and are passed over.
                map_.tilesets.push_back({firstgid, text(atts, "name"),
                                         static_cast<uint32_t>(integer(atts, "tilecount")), 0, "", 0, 0, here(), ""});
            }
        } else if (element == "layer" && !layer_) {
            // Not inside another: the open layer's decoder writes into its cells.
            map_.layers.push_back({text(atts, "name"), integer(atts, "width"), integer(atts, "height"), {}, here()});
            // Points into the vector, which would move its elements if it grew; no layer is added
            // until end() clears this pointer.
            layer_ = &map_.layers.back();
            layer_depth_ = open_.size();
        } else if (element == "data" && parent == Tag::layer && layer_) {
            // Kept because later messages, such as the one on chunks, come when the parser is
            // already past this line.
            data_where_ = here();
            // The cells stay empty, and with neither tiles_ nor decoder_ set the element's tiles
            // and text are passed over.
            if (!decodable(map_, *layer_)) return;
            layer_->cells = LayerCells::store(maps::tile_grid_start, map_.width * map_.height, mapset::max_pixels);
            tiles_ = true;
            const std::string encoding = text(atts, "encoding");
            // Without an encoding the cells come as <tile> elements, which are pushed one by one
            // below while decoder_ stays empty.
            if (encoding.empty()) return;
            decoder_.emplace(layer_->cells, encoding, text(atts, "compression"), data_where_);
            if (auto refused = decoder_->refused()) return refuse(std::move(refused->message));
        } else if (element == "chunk" && parent == Tag::data && layer_) {
            refuse(data_where_ + ": layer '" + layer_->name + "' is in chunks (an infinite map)");
        } else if (element == "tile" && parent == Tag::data && tiles_ && !decoder_) {
            // A tile without a gid pushes 0, so the cells after it keep their places.
            layer_->cells.push(static_cast<uint32_t>(integer(atts, "gid")));
        } else if (element == "objectgroup") {
            // Groups of any other name are passed over with their objects. A second group named
            // objects adds to the same list, and objects_where then gives its line.
            objects_ = text(atts, "name") == "objects";
            if (!objects_) return;
            map_.has_objects = true;
            map_.objects_where = here();
        } else if (element == "object" && parent == Tag::objectgroup && objects_ && property_lists_.empty()) {
            // Not inside a property list: an open one may be an object's.
            map_.objects.push_back({integer(atts, "id"),
                                    text(atts, "name"),
                                    real(atts, "x"),
                                    real(atts, "y"),
                                    real(atts, "width"),
                                    real(atts, "height"),
                                    {},
                                    here()});
            // Lets a <properties> right inside this object fill the list of the object just added.
            object_ = true;
        }
    }

    void end(const char *name) {
        const std::string_view element(name);
        // From here on the stack's size is the depth of the parent, which is why the test on
        // layer_depth_ below adds 1.
        open_.pop_back();
        if (element == "data") {
            tiles_ = false;
            if (!decoder_) return;
            auto refused = decoder_->finish();
            // Emptied before any refusal, so that text after </data> is no longer fed to it.
            decoder_.reset();
            if (refused) refuse(std::move(refused->message));
        } else if (element == "property") {
            property_depth_ = 0;
        } else if (element == "properties") {
            // A <properties> as the root is refused before it pushes a list, yet its end may still
            // be reported, hence the check.
            if (!property_lists_.empty()) property_lists_.pop_back();
        } else if (element == "layer" && open_.size() + 1 == layer_depth_) {
            layer_ = nullptr;
        } else if (element == "object") {
            object_ = false;
        } else if (element == "objectgroup") {
            objects_ = false;
        }
    }

    // Expat may deliver one text in several pieces, so each is fed on or appended and never taken
    // for the whole.
    void characters(std::string_view s) {
        if (decoder_) {
            decoder_->feed(s);
            // Asked after each piece, so a bad layer stops the parse without reading the rest of
            // its text.
            if (auto refused = decoder_->refused()) refuse(std::move(refused->message));
        } else if (property_depth_ != 0 && property_depth_ == open_.size() && properties()) {
            // The text right inside a property that has no value attribute.
            properties()->back().value += s;
        }
    }

    // A reference: the caller's string must outlive the reader.
    const std::string &path_;
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser_;
    std::optional<Refusal> refusal_;
    TiledMap map_;
    // The open elements from the root inwards; its size is the depth that property_depth_ and
    // layer_depth_ are compared with.
    std::vector<Tag> open_;
    // The lists of the open <properties> elements, the innermost last; none
    // for one that is not the map's or an object's.
    std::vector<std::vector<Property> *> property_lists_;
    // The list that properties now go to, or null. A pointer into map_.objects stays good because
    // no object is added while a list is open.
    std::vector<Property> *properties() const { return property_lists_.empty() ? nullptr : property_lists_.back(); }
    size_t property_depth_ = 0;  // of the property whose text is its value, or 0
    // Inside a <data> whose cells are being read, inside the group named objects, and inside an
    // object that was taken.
    bool tiles_ = false, objects_ = false, object_ = false;
    TileLayer *layer_ = nullptr;
    size_t layer_depth_ = 0;  // of the open layer's element
    std::string data_where_;
    std::optional<LayerDecoder> decoder_;
};

}  // namespace

std::variant<TiledMap, Refusal> read_tmx(const std::string &path, size_t block) {
    TmxReader reader(path);
    // A refusal from read_blocks itself is returned at once; one made by the two callbacks is held
    // in the reader and comes out through result().
    if (auto refused = read_blocks(
            path, block, [&](size_t size) { return reader.room(size); },
            [&](size_t size, bool last) { return reader.feed(size, last); }))
        return std::move(*refused);
    return reader.result();
}

}  // namespace zal::tiled
