// `zal map import FILE.tmx|FILE.tmj --output BASE [--force] [--depfile FILE]`:
// the map set a Tiled map stands for, written as the resizer writes a set:
// under the set's lock, after recovering a pending journal, all four files
// or none.
#include "map_tiled_commands.h"

#include "depfile.h"
#include "front_lines.h"
#include "recovery_errors.h"
#include "set_image.h"
#include "text_file.h"
#include "tiled_read.h"

#include <resize/interrupts.h>
#include <resize/names.h>
#include <resize/set_lock.h>
#include <resize/write_set.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace zal {

namespace {

// Reads a Tiled map, builds a map set from it in memory and writes the set's four files.
// run_import does the reading and converting before it takes the set's lock, so a refused map
// leaves the output alone; recovery, the check for existing files, the write and the optional
// depfile follow in that order. add_map_import ties the options to the command line and returns
// the action that starts the run. `made` holds what is written, while `read` is needed to the end
// for the size, the object count and the tileset files.
struct ImportOptions {
    std::string input, output, depfile;
    bool force = false, renumber = false;
};

// For a map that is refused and for a file that cannot be written, both status 1. The usage errors
// in run_import print their own line and return kExitUsage.
int refused(const std::string &message) {
    std::fprintf(stderr, "zal: error: %s\n", message.c_str());
    return kExitFailed;
}

int run_import(const ImportOptions &o) {
    resize::catch_interrupts();
    // The four extensions are appended to this name further down, so maps/village.map and
    // maps/village have to come out as the same base.
    const std::string base = resize::without_map_extension(o.output);
    // Checked before the input is read, so that a name that cannot be used ends the run at once.
    if (!resize::base_length_fits(base)) {
        std::fprintf(stderr, "zal: error: the output base name '%s' is too long\n", base.c_str());
        return kExitUsage;
    }
    auto read = tiled::read_tiled(o.input);
    if (auto *refusal = std::get_if<tiled::Refusal>(&read)) return refused(refusal->message);
    std::vector<std::string> warnings;
    auto made = tiled::from_tiled(std::get<tiled::TiledMap>(read), o.renumber, warnings);
    if (auto *refusal = std::get_if<tiled::Refusal>(&made)) return refused(refusal->message);
    // Reached only when the conversion succeeded: a refused map prints its refusal without the
    // warnings gathered on the way.
    for (const std::string &w : warnings) std::fprintf(stderr, "zal: warning: %s\n", w.c_str());

    // The lock object lives until the function returns, so recovery, the check for existing files,
    // the write and the depfile all fall within its lifetime.
    const resize::SetLock lock(base, resize::say_waiting);
    // Has to come before the check below, which must see the files as recovery leaves them and not
    // as an interrupted run did.
    if (!recover_before_run(base)) return kExitFailed;
    // One file of the four is enough to refuse: a lone village.mz2 stops the import. A link counts
    // by itself, even when its target is gone.
    if (!o.force)
        for (const char *extension : {".map", ".mz1", ".mz2", ".mz3"})
            if (std::filesystem::exists(std::filesystem::symlink_status(base + extension))) {
                std::fprintf(stderr, "zal: error: '%s' would replace an existing map set; give --force to replace it\n",
                             base.c_str());
                return kExitUsage;
            }
    // A reference into `made`, not a copy, so `made` has to stay unchanged until the set is
    // written.
    const tiled::SetImage &set = std::get<tiled::SetImage>(made);
    if (const auto failure = resize::write_map_set(base, {set.tiles, set.objects, set.rooftops, set.lightmaps}))
        return refused(failure->file + ": " + failure->detail);
    const tiled::TiledMap &map = std::get<tiled::TiledMap>(read);
    // For a build: the set is out of date when the map or a tileset file it
    // names changes (its pictures aren't read).
    if (!o.depfile.empty()) {
        // The prerequisites are the map and each tileset that has a file name; a tileset without
        // one adds nothing. If village.tmx names roofs.tsx, all four files of the set depend on
        // both.
        std::vector<std::string> read_from{o.input};
        for (const tiled::Tileset &t : map.tilesets)
            if (!t.file.empty()) read_from.push_back(t.file);
        const std::string rule = depfile_rule({base + ".map", base + ".mz1", base + ".mz2", base + ".mz3"}, read_from);
        // Written after the set, so a map that is refused leaves no new depfile behind.
        if (auto error = write_text(o.depfile, rule)) return refused(*error);
    }
    std::printf("Imported '%s' as '%s' (%lldx%lld, %zu objects).\n", o.input.c_str(), base.c_str(),
                static_cast<long long>(map.width), static_cast<long long>(map.height), map.objects.size());
    return kExitOk;
}

}  // namespace

MapAction add_map_import(CLI::App &map) {
    // Shared with the action for the same reason as in the export: parsing fills the fields after
    // this function has returned, and the action reads them later still.
    auto options = std::make_shared<ImportOptions>();
    CLI::App *app =
        map.add_subcommand("import", "Write the map set of a Tiled map (TMX or TMJ) made by zal map export");
    app->add_option("file", options->input, "The Tiled map, FILE.tmx or FILE.tmj")->required();
    app->add_option("-o,--output", options->output, "The map set's base name (a final .map is dropped)")->required();
    app->add_flag("--force", options->force, "Replace an existing map set");
    app->add_option("--depfile", options->depfile,
                    "Also write this depfile for a build tool: a Makefile rule of the four files on the map and "
                    "the tileset files it names");
    app->add_flag("--renumber", options->renumber,
                  "Give objects that share an object_id with an earlier one the next free ids");
    app->footer("Layer data may be CSV or base64, plain or compressed with zlib, gzip or zstd; tilesets may be\n"
                "embedded or external (.tsx, .tsj). An object moved in Tiled takes the cell its position lies in\n"
                "(65535 for a column or row before the map's first, as zal resize gives); one that was not moved\n"
                "keeps its recorded column and row. The four files are written all or\n"
                "none, as zal resize writes them.\n"
                "Exit status: 0 when the set is written, 1 when the map is refused (the message names the file and,\n"
                "for TMX, the line) or a file cannot be written, 2 on a usage error.\n"
                "Example: zal map import village.tmx --output maps/village --force");
    return [app, options]() -> std::optional<int> {
        if (!app->parsed()) return std::nullopt;
        return run_import(*options);
    };
}

}  // namespace zal
