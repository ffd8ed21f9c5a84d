// `zal map export BASE -o FILE.tmx|FILE.tmj [--tile-size N] [--tileset FILE]
// [--force]`: the
// map set as a Tiled map with its tileset pictures beside it, every byte of
// the set kept so that `zal map import` gives it back.
#include "map_tiled_commands.h"

#include <resize/interrupts.h>
#include "set_image.h"
#include "tiled_write.h"
#include "tileset_images.h"
#include "text_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace zal {

namespace {

// Turns a map set into one Tiled map with three tileset pictures. add_map_export ties the command
// line to an ExportOptions, and the action it returns hands those to run_export once the
// subcommand was parsed. run_export settles what can be refused first, from the extension to the
// set itself, and only then writes, the pictures before the map. The three image names and
// map.tilesets share one order (tiles, roofs, light), so a change to one needs the same change in
// the other.
struct ExportOptions {
    std::string base, output, tileset;
    int tile_size = 16;
    bool force = false;
};

// Prints and gives the status in one expression, so that a check can end the run with a single
// return. It also serves for an output that exists and a tileset that does not load.
int usage_error(const std::string &message) {
    std::fprintf(stderr, "zal: error: %s\n", message.c_str());
    return kExitUsage;
}

int failed(const std::string &message) {
    std::fprintf(stderr, "zal: error: %s\n", message.c_str());
    return kExitFailed;
}

int run_export(const ExportOptions &o) {
    resize::catch_interrupts("the map was not written");
    const std::filesystem::path out(o.output);
    const std::string extension = out.extension().string();
    const bool json = extension == ".tmj";
    // The comparison is exact, so village.TMX is refused, as is a name without an extension.
    if (!json && extension != ".tmx") return usage_error("-o wants a .tmx or .tmj file; got '" + o.output + "'");
    // The pictures lie beside the map, named after it.
    const std::string stem = out.stem().string();
    // Bare names without a directory, as to_tiled receives them; `written` holds the same pictures
    // with the map's directory in front.
    const std::string images[3] = {stem + "-tiles.png", stem + "-roofs.png", stem + "-light.png"};
    // Entry 0 is the map itself, so picture i stands at i + 1: for maps/village.tmx, entry 1 is
    // maps/village-tiles.png.
    std::vector<std::string> written{o.output};
    for (const std::string &image : images) written.push_back((out.parent_path() / image).string());
    // All four names are looked at before anything is written. symlink_status does not follow
    // links, so a link that points nowhere counts as existing too.
    if (!o.force)
        for (const std::string &file : written)
            if (std::filesystem::exists(std::filesystem::symlink_status(file)))
                return usage_error("'" + file + "' exists; give --force to replace it");

    // Stays empty without --tileset. It is loaded ahead of the set, so a bad image ends the run
    // before any file is written.
    std::optional<mapset::Tileset> game;
    if (!o.tileset.empty()) {
        auto loaded = mapset::load_tileset(o.tileset, o.tile_size);
        if (auto *error = std::get_if<std::string>(&loaded)) return usage_error(*error);
        game.emplace(std::move(std::get<mapset::Tileset>(loaded)));
    }
    auto read = tiled::read_set(o.base);
    // A set that could not be opened counts as a usage error (2), one that was opened but could
    // not be read as a failure (1).
    if (auto *failure = std::get_if<tiled::ReadFailure>(&read)) {
        std::fprintf(stderr, "zal: error: %s\n", failure->message.c_str());
        return failure->unopenable ? kExitUsage : kExitFailed;
    }
    const tiled::TiledMap map = tiled::to_tiled(std::get<tiled::SetImage>(read), o.tile_size, images);
    // Only the tiles picture is given the game's tileset; roofs and light get null. The map is
    // written after this loop, so a picture that fails ends the run before a map naming it is
    // written.
    for (size_t i = 0; i < 3; ++i)
        if (auto error = tiled::write_tileset_image(map.tilesets[i], o.tile_size, written[i + 1],
                                                    i == 0 && game ? &*game : nullptr))
            return failed(*error);
    if (auto error = write_text_file(o.output, json ? tiled::write_tmj(map) : tiled::write_tmx(map)))
        return failed(*error);
    std::printf("%s: %lld x %lld tiles of %d pixels, %zu objects\n", o.output.c_str(),
                static_cast<long long>(map.width), static_cast<long long>(map.height), o.tile_size, map.objects.size());
    return kExitOk;
}

}  // namespace

MapAction add_map_export(CLI::App &map) {
    // CLI11 keeps references to these fields and fills them when it parses, after this function
    // has returned. The copy of the pointer in the action keeps them alive until then.
    auto options = std::make_shared<ExportOptions>();
    CLI::App *app = map.add_subcommand("export", "Write the map set as a Tiled map (TMX or TMJ) with its tilesets");
    app->add_option("base", options->base, "The map's base name (BASE or BASE.map)")->required();
    app->add_option("-o,--output", options->output, "The Tiled map to write, FILE.tmx or FILE.tmj")->required();
    app->add_option("--tile-size", options->tile_size, "Pixels a side of a tile in Tiled (default 16)")
        ->transform(number_in(1, 64));
    app->add_option("--tileset", options->tileset,
                    "A CEL, PCX or JPEG image of the game's tiles (tile n its n-th square of --tile-size pixels, "
                    "row by row) for the tiles tileset; numbers past it keep their colours");
    app->add_flag("--force", options->force, "Replace the map and its tileset pictures if they exist");
    app->footer("The tileset pictures FILE-tiles.png, FILE-roofs.png and FILE-light.png are written beside the map.\n"
                "Everything of the set that Tiled does not show is kept in the map's properties, so that\n"
                "zal map import gives the set back byte for byte.\n"
                "Exit status: 0 when the map is written, 1 when the set is damaged or a file cannot be written,\n"
                "2 on a usage error or a map file that cannot be opened.\n"
                "Example: zal map export samples/map/village -o village.tmx");
    return [app, options]() -> std::optional<int> {
        if (!app->parsed()) return std::nullopt;
        return run_export(*options);
    };
}

}  // namespace zal
