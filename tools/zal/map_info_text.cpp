// `zal map info` as text: the size, a pending journal, every check, the
// layers, the objects.
#include "map_info.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace zal {

namespace {

// Value lists longer than this show their range instead.
constexpr size_t listed_values = 16;

// Formats one piece and appends it. snprintf keeps at most 511 characters and the closing zero, so
// map_info_text appends the base name and the journal's text to `out` directly. The values go on
// to a C variadic call, so each has to match its conversion exactly; hence the PRI macros and
// c_str().
void add(std::string &out, const char *pattern, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, values...);
    out += text;
}

void layer(std::string &out, const mapset::LayerStats &s) {
    // A layer of 0 cells is reported like an unreadable one, so the counts below appear only where
    // the layer's extent is known.
    if (!s.readable || s.cells == 0) {
        add(out, "  %-10s not read\n", s.layer.c_str());
        return;
    }
    add(out, "  %-10s %" PRId64 " cells", s.layer.c_str(), s.cells);
    // Shown only for a file that is too short: 100 cells with 60 read adds "(60 in the file)".
    if (s.read < s.cells) add(out, " (%" PRId64 " in the file)", s.read);
    add(out, ", %" PRId64 " not 0, %zu distinct value%s", s.nonzero, s.values.size(), s.values.size() == 1 ? "" : "s");
    // Without this case a file that held no cells would end its line in a bare colon.
    if (s.values.empty()) {
        out += "\n";
    } else if (s.values.size() <= listed_values) {
        out += ":";
        for (const auto &v : s.values) add(out, " %" PRIu32, v.value);
        out += "\n";
    } else {
        // The values are in increasing order, so the ends of the list are the least and the
        // greatest. Here there are at least 17 of them, so front and back exist.
        add(out, " from %" PRIu32 " to %" PRIu32 "\n", s.values.front().value, s.values.back().value);
    }
}

}  // namespace

std::string map_info_text(const mapset::MapReport &r, const std::optional<PendingInfo> &pending) {
    std::string out = "Map " + r.base;
    if (r.size)
        add(out, ": %" PRId32 " x %" PRId32 " cells\n", r.size->width, r.size->height);
    else
        out += ": size unknown\n";
    if (pending) out += resize::pending_text(pending->base, pending->journal);

    out += "Checks:\n";
    for (const auto &c : r.checks)
        add(out, "  %-6s %s: %s%s%s\n", c.passed ? "ok" : "FAILED", c.file.c_str(), c.name.c_str(),
            c.detail.empty() ? "" : ", ", c.detail.c_str());

    out += "Layers:\n";
    // Goes through pointers, as a list of the layers themselves would copy their value lists.
    for (const auto *s : {&r.tiles, &r.rooftops, &r.lightmaps}) layer(out, *s);

    // `inside` may be empty, and an empty optional does not equal false. Writing !o.inside here
    // would count the objects whose place is unknown and miss those outside.
    const auto outside = std::count_if(r.objects.begin(), r.objects.end(),
                                       [](const mapset::ObjectPlace &o) { return o.inside == false; });
    add(out, "Objects: %zu", r.objects.size());
    if (r.size) add(out, ", %td outside the map", outside);
    out += "\n";
    // An object whose place is unknown gets no note, just like one inside the map.
    for (const auto &o : r.objects)
        add(out, "  %-11" PRId32 " column %" PRId32 ", row %" PRId32 "%s\n", o.id, o.x, o.y,
            !o.inside   ? ""
            : *o.inside ? ""
                        : "  outside");
    return out;
}

}  // namespace zal
