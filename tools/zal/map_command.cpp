// `zal map info` and `zal map preview`: front ends over the read-only
// map-set library; they parse options, render and choose the exit status.
#include "commands.h"
#include "map_info.h"
#include "map_tiled_commands.h"
#include "option_numbers.h"

#include "map_layers.h"
#include "map_report.h"
#include "picture_file.h"
#include "tileset.h"

#include <resize/interrupts.h>

#include <cstdio>
#include <optional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace zal {

namespace {

// Registers the map subcommands with CLI11 and runs the one that was parsed. Parsing fills an
// option struct, which the returned command later hands to the function that checks or draws. Both
// inspect the map set first and derive an exit status from the report, but drawing can go on with
// failed checks as long as the map's size is known. It settles the output name, tileset, scale and
// size limit before it loads the layers. Export and import are reached through actions tried in
// turn.
struct InfoOptions {
    std::string base;
    bool json = false;
};

struct PreviewOptions {
    std::string base;
    std::string output;
    int scale = 0;  // 0: the largest of 8 (or the tile size) down to 1 that fits
    std::vector<std::string> layers{"tiles", "roofs", "light", "objects"};
    std::string tileset;
    int tile_size = 0;
};

int info(const InfoOptions &o) {
    const mapset::MapReport report = mapset::inspect_map(o.base);
    std::optional<PendingInfo> pending;
    // Taken from the report's file name rather than from the option, which may come as BASE or as
    // BASE.map.
    const std::string base = report.files.tiles.substr(0, report.files.tiles.size() - 4);  // without ".map"
    if (auto journal = resize::pending_journal(base)) pending = PendingInfo{base, std::move(*journal)};
    const std::string out = o.json ? map_info_json(report, pending) : map_info_text(report, pending);
    std::fputs(out.c_str(), stdout);
    // The files may be a run's half-way: they are not the set's until the journal is recovered.
    if (pending) return kExitFailed;
    // Tested before the other checks, so that a file that cannot be opened gives 2 and not the 1
    // of a failed check; a pending journal has already won over both.
    if (report.unopenable) return kExitUsage;
    return report.passed() ? kExitOk : kExitFailed;
}

bool chosen(const PreviewOptions &o, const char *layer) {
    for (const auto &l : o.layers)
        if (l == layer) return true;
    return false;
}

bool opened(const mapset::MapReport &report, const std::string &file) {
    for (const auto &c : report.checks)
        if (c.file == file && c.name == "opened") return c.passed;
    return false;
}

// The input that the output names, if any: a picture must not take the
// place of a map file or of the tileset.
std::optional<std::string> replaced_input(const mapset::MapFiles &files, const PreviewOptions &o) {
    const std::string inputs[] = {files.tiles, files.objects, files.rooftops, files.lightmaps, o.tileset};
    return mapset::replaced_file(inputs, o.output);
}

int preview(const PreviewOptions &o) {
    resize::catch_interrupts("the picture was not written");
    const mapset::MapReport report = mapset::inspect_map(o.base, false);
    // Without a size nothing can be drawn, so the failures are printed as errors; with one they
    // are warnings and drawing goes on.
    for (const auto &c : report.checks)
        if (!c.passed)
            std::fprintf(stderr, "zal: %s: %s: %s: %s\n", report.size ? "warning" : "error", c.file.c_str(),
                         c.name.c_str(), c.detail.c_str());
    // Gives 1 when the tile file opened but yielded no size, 2 when it did not open.
    if (!report.size) return opened(report, report.files.tiles) ? kExitFailed : kExitUsage;
    if (const auto input = replaced_input(report.files, o)) {
        std::fprintf(stderr, "zal: error: the picture would replace %s\n", input->c_str());
        return kExitUsage;
    }

    // Stays null without --tileset. The picture below borrows the bare pointer, so this owner has
    // to live until the picture is written.
    std::unique_ptr<mapset::Tileset> tileset;
    if (!o.tileset.empty()) {
        auto loaded = mapset::load_tileset(o.tileset, o.tile_size);
        if (auto *error = std::get_if<std::string>(&loaded)) {
            std::fprintf(stderr, "zal: error: %s\n", error->c_str());
            return kExitUsage;
        }
        tileset = std::make_unique<mapset::Tileset>(std::move(std::get<mapset::Tileset>(loaded)));
    }

    mapset::MapLayers layers;
    layers.size = *report.size;
    mapset::Picture picture;
    // The picture keeps a pointer, not a copy: the layers assigned further down, after the size
    // check, reach it through this same object, which until then has only its size set.
    picture.layers = &layers;
    picture.tiles = chosen(o, "tiles");
    picture.rooftops = chosen(o, "roofs");
    picture.lightmaps = chosen(o, "light");
    picture.tileset = tileset.get();
    if (chosen(o, "objects"))
        for (const auto &object : report.objects) picture.marks.push_back({object.x, object.y});
    picture.scale = o.scale;
    // Has to be settled before the size check, which judges the picture at its final scale. The
    // starting point is 8, or 32 with a tileset of 32-pixel tiles.
    if (picture.scale == 0) picture.scale = mapset::fitting_scale(picture, tileset ? tileset->tile_size() : 8);
    if (auto refused = mapset::refuse_size(picture)) {
        std::fprintf(stderr, "zal: error: %s\n", refused->c_str());
        return kExitFailed;
    }
    // Loaded only now that the size is known to be within the bounds.
    layers = mapset::load_layers(report, {picture.tiles, picture.rooftops, picture.lightmaps});
    if (auto failed = mapset::write_picture(picture, o.output)) {
        std::fprintf(stderr, "zal: error: %s\n", failed->c_str());
        return kExitFailed;
    }
    const mapset::PixelSize size = mapset::picture_size(picture);
    std::printf("%s: %lld x %lld pixels, %d a cell\n", o.output.c_str(), static_cast<long long>(size.width),
                static_cast<long long>(size.height), picture.scale);
    return kExitOk;
}

}  // namespace

Command add_map(CLI::App &zal) {
    CLI::App *map =
        zal.add_subcommand("map", "Inspect a map set (BASE.map, .mz1, .mz2, .mz3), draw it, or edit it in Tiled");
    // Makes a bare "zal map" a usage error, and lets the lambda below fall through to preview once
    // the others are ruled out.
    map->require_subcommand(1);

    // Shared because CLI11 fills the options only when main parses, after this function has
    // returned; the returned lambda holds its own copy of the pointer, so they last until the
    // command runs.
    auto info_options = std::make_shared<InfoOptions>();
    CLI::App *info_app = map->add_subcommand("info", "Check the four files and show the layers and the objects");
    info_app->add_option("base", info_options->base, "The map's base name (BASE or BASE.map)")->required();
    info_app->add_flag("--json", info_options->json, "One JSON document for scripts");
    info_app->footer("Exit status: 0 when every check passes, 1 when one fails or a journal of an interrupted resize\n"
                     "is pending (see zal recover), 2 on a usage error or a file that cannot be opened.\n"
                     "Example: zal map info samples/map/village --json");

    auto preview_options = std::make_shared<PreviewOptions>();
    PreviewOptions &p = *preview_options;
    CLI::App *preview_app = map->add_subcommand("preview", "Draw the map as a PNG picture");
    preview_app->add_option("base", p.base, "The map's base name (BASE or BASE.map)")->required();
    preview_app->add_option("-o,--output", p.output, "The PNG file to write")->required();
    preview_app->add_option("--scale", p.scale, "Pixels per cell, each way (default 8, or the tile size)")
        ->transform(number_in(1, 256));
    // The list is split at commas and each name is checked by itself, so tiles,objects gives two
    // layers and an unknown name is a usage error.
    preview_app->add_option("--layers", p.layers, "Layers to draw, by commas: tiles,roofs,light,objects")
        ->delimiter(',')
        ->check(CLI::IsMember({"tiles", "roofs", "light", "objects"}));
    CLI::Option *tile_size =
        preview_app->add_option("--tile-size", p.tile_size, "Pixels a side of one tile in the tileset")
            ->transform(number_in(1, 1024));
    preview_app->add_option("--tileset", p.tileset, "A CEL, PCX or JPEG image; tile n is its n-th tile, row by row")
        ->needs(tile_size);
    // Closes the pair: a tileset alone has no tile size to be cut by, and a tile size alone has
    // nothing to cut.
    tile_size->needs("--tileset");
    preview_app->footer("Tiles are drawn as a fixed colour per number (0 black), roofs as a red tint, the lightmap as\n"
                        "brightness, objects as yellow squares. Layer files that are missing or broken are left out\n"
                        "with a warning; only BASE.map is needed.\n"
                        "Exit status: 0 when the picture is written, 1 when it cannot be (or would be over 67108864\n"
                        "pixels), 2 on a usage error or a map or tileset that cannot be opened.\n"
                        "Example: zal map preview samples/map/village -o village.png --scale 4 --layers tiles,objects");

    const MapAction export_action = add_map_export(*map);
    const MapAction import_action = add_map_import(*map);

    return {map, [=]() -> int {
                if (info_app->parsed()) return info(*info_options);
                // No status from an action means that control passes on to the next; preview comes
                // last, as the subcommand left over.
                if (const auto status = export_action()) return *status;
                if (const auto status = import_action()) return *status;
                return preview(*preview_options);
            }};
}

}  // namespace zal
