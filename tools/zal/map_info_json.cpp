// `zal map info --json`: the same inspection as one JSON document.
#include "map_info.h"

#include <nlohmann/json.hpp>

namespace zal {

namespace {

// Gives an inspection as JSON, using ordered_json so that keys come out in the order they are
// added. map_info_json fills the document from the report and calls layer for the three grids and
// journal for a pending journal. What is not known is written as null and not left out, so a
// script finds the same keys in each document.
nlohmann::ordered_json layer(const mapset::LayerStats &s) {
    // Made an array at once, so that a layer without values gives [] and not null.
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    // Value 0 in 90 cells and value 7 in 10 give two entries here, with distinct 2 and nonzero 10
    // beside them.
    for (const auto &v : s.values) values.push_back({{"value", v.value}, {"cells", v.cells}});
    return {{"layer", s.layer},     {"readable", s.readable},      {"cells", s.cells}, {"cells_in_file", s.read},
            {"nonzero", s.nonzero}, {"distinct", s.values.size()}, {"values", values}};
}

// What `zal recover` would do with it: finish the moves left, or refuse it
// for a reason or for the files that differ.
nlohmann::ordered_json journal(const resize::PendingJournal &p) {
    // moves_left is null when the journal cannot be replayed, which is not the same as 0 moves
    // left. refused is null unless there is a reason sentence, so a script has to look at
    // differences as well.
    return {{"file", p.name},
            {"replayable", p.replayable()},
            {"moves_left", p.replayable() ? nlohmann::ordered_json(p.moves.size()) : nlohmann::ordered_json()},
            {"refused", p.refused ? nlohmann::ordered_json(p.refused->sentence) : nlohmann::ordered_json()},
            {"differences", p.differences}};
}

}  // namespace

std::string map_info_json(const mapset::MapReport &r, const std::optional<PendingInfo> &pending) {
    nlohmann::ordered_json doc;
    doc["base"] = r.base;
    doc["files"] = {{"map", r.files.tiles},
                    {"objects", r.files.objects},
                    {"rooftops", r.files.rooftops},
                    {"lightmaps", r.files.lightmaps}};
    // A default-made ordered_json is null. The number is wrapped so that both sides of the choice
    // have the same type.
    doc["width"] = r.size ? nlohmann::ordered_json(r.size->width) : nlohmann::ordered_json();
    doc["height"] = r.size ? nlohmann::ordered_json(r.size->height) : nlohmann::ordered_json();
    // A pending journal makes this false whatever the report says; the journal key tells the two
    // cases apart.
    doc["passed"] = r.passed() && !pending;
    doc["journal"] = pending ? journal(pending->journal) : nlohmann::ordered_json();
    doc["checks"] = nlohmann::ordered_json::array();
    for (const auto &c : r.checks)
        doc["checks"].push_back({{"file", c.file}, {"check", c.name}, {"passed", c.passed}, {"detail", c.detail}});
    // The elements are objects and not [name, value] pairs, so the library makes this list an
    // array. Its order is tiles, rooftops, lightmaps.
    doc["layers"] = {layer(r.tiles), layer(r.rooftops), layer(r.lightmaps)};
    doc["record_count"] = r.record_count ? nlohmann::ordered_json(*r.record_count) : nlohmann::ordered_json();
    doc["objects"] = nlohmann::ordered_json::array();
    for (const auto &o : r.objects)
        doc["objects"].push_back({{"id", o.id},
                                  {"x", o.x},
                                  {"y", o.y},
                                  {"inside", o.inside ? nlohmann::ordered_json(*o.inside) : nlohmann::ordered_json()}});
    // Names that are not UTF-8 come out with replacement characters.
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace zal
