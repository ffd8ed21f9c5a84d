// `zal map preview` and `zal resize --preview`: pictures decoded by
// ImageMagick and compared pixel by pixel with what the layers hold, with the
// colour scheme and with a tileset made by ImageMagick; and the refusals.
#include "colours.h"
#include "map_set.h"

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

namespace {

using map_set::Image;
using zal::mapset::Rgb;

const std::string sample = std::string(SAMPLE_DIR) + "/village";

std::array<int, 3> rgb(Rgb c) { return {c.r, c.g, c.b}; }

// The sample map's layers: tile row x 100 + column, roofs over two rows of
// four houses, light 255 less 10 a column.
uint16_t tile(int x, int y) { return static_cast<uint16_t>(y * 100 + x); }
bool roofed(int x, int y) { return x % 6 >= 1 && x % 6 <= 4 && y % 8 >= 2 && y % 8 <= 5; }
uint8_t light(int x) { return static_cast<uint8_t>(255 - 10 * x); }

Image preview(const std::string &base, testkit::TempDir &dir, std::vector<std::string> options) {
    const std::string png = dir.file("out.png");
    std::vector<std::string> args{"map", "preview", base, "-o", png};
    args.insert(args.end(), options.begin(), options.end());
    const auto o = map_set::zal(args);
    EXPECT_EQ(o.status, 0) << o.out;
    return map_set::decode(png);
}

TEST(MapPreview, SampleInTheColourScheme) {
    testkit::TempDir dir;
    const Image image = preview(sample, dir, {"--scale", "4"});
    ASSERT_EQ(image.width, 96);
    ASSERT_EQ(image.height, 64);
    using namespace zal::mapset;
    // Every cell, at its top-left pixel (marks keep to the middle of the cell).
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            Rgb c = tile_colour(tile(x, y));
            if (roofed(x, y)) c = with_roof(c);
            ASSERT_EQ(image.at(x * 4, y * 4), rgb(lit(c, light(x)))) << x << "," << y;
            ASSERT_EQ(image.at(x * 4 + 3, y * 4 + 3), image.at(x * 4, y * 4)) << x << "," << y;
        }
    EXPECT_EQ(image.at(0, 0), (std::array<int, 3>{0, 0, 0}));  // tile 0
    for (const auto &[x, y] : {std::pair{2, 3}, {10, 6}, {20, 12}, {5, 1}, {23, 15}})
        EXPECT_EQ(image.at(x * 4 + 2, y * 4 + 1), rgb(object_mark)) << x << "," << y;
}

// Option numbers are decimal, as --size and --offset read theirs: a leading 0
// is no octal, and 0x, a sign '+' or a space is no number.
TEST(MapPreview, OptionNumbersAreDecimal) {
    testkit::TempDir dir;
    EXPECT_EQ(preview(sample, dir, {"--scale", "010"}).width, 240);
}

// scripts/map-preview.sh made the README's pictures; they show what zal draws now.
TEST(MapPreview, CommittedPicturesAreCurrent) {
    testkit::TempDir dir;
    const Image map = preview(sample, dir, {"--scale", "12"});
    const auto cut = map_set::zal({"resize", sample, "--size", "16x12", "--offset", "4,2", "--output", dir.file("cut"),
                                   "--dry-run", "--preview", dir.file("cut.png"), "--scale", "12"});
    ASSERT_EQ(cut.status, 0) << cut.out;
    for (const auto &[now, committed] : {std::pair{map, std::string("village-preview.png")},
                                         {map_set::decode(dir.file("cut.png")), "village-cut-preview.png"}}) {
        const Image picture = map_set::decode(DOCS_DIR "/" + committed);
        EXPECT_EQ(picture.width, 288) << committed;
        EXPECT_TRUE(now.rgb == picture.rgb) << committed << ": run scripts/map-preview.sh";
    }
}

TEST(MapPreview, TileColoursAreFixedAndNeverBlack) {
    using zal::mapset::tile_colour;
    EXPECT_EQ(tile_colour(0), (Rgb{0, 0, 0}));
    for (uint32_t t = 1; t < 65536; ++t) {
        const Rgb c = tile_colour(static_cast<uint16_t>(t));
        ASSERT_TRUE(c.r >= 48 && c.g >= 48 && c.b >= 48) << t;
        ASSERT_NE(c, tile_colour(static_cast<uint16_t>(t - 1))) << t;
    }
}

struct LayerCase {
    const char *layers;
    int x, y;    // cell of the sample map, drawn at 8 pixels
    int px, py;  // pixel inside it
    Rgb expected;
};

TEST(MapPreview, LayersChosen) {
    using namespace zal::mapset;
    const LayerCase cases[] = {
        {"tiles", 1, 2, 0, 0, tile_colour(201)},
        {"roofs", 1, 2, 0, 0, {231, 70, 70}},
        {"roofs", 0, 2, 0, 0, no_tiles},
        {"light", 3, 0, 0, 0, lit(no_tiles, 225)},
        {"objects", 2, 3, 4, 4, object_mark},
        {"objects", 2, 3, 1, 1, no_tiles},
        {"tiles,objects", 10, 6, 0, 0, tile_colour(610)},
        {"tiles,objects", 10, 6, 5, 2, object_mark},
    };
    for (const LayerCase &c : cases) {
        testkit::TempDir dir;
        const Image image = preview(sample, dir, {"--layers", c.layers});
        ASSERT_EQ(image.width, 192) << c.layers;
        EXPECT_EQ(image.at(c.x * 8 + c.px, c.y * 8 + c.py), rgb(c.expected)) << c.layers << " " << c.x << "," << c.y;
    }
}

// A 3 x 2 map over a tileset of 3 x 2 tiles of 4 pixels; tile 9 lies beyond
// the tileset and keeps its colour, and the lightmap still darkens.
class Tileset : public testing::Test {
protected:
    void SetUp() override {
        map_set::write(base, {3, 2, {0, 1, 5, 9, 4, 1}, {0, 0, 0, 0, 0, 0}, {255, 255, 255, 255, 255, 0}, {}});
        const auto made = testkit::run("/usr/bin/env", {"convert",
                                                        "-size",
                                                        "12x8",
                                                        "xc:black",
                                                        "+antialias",
                                                        "-fill",
                                                        "#FF0000",
                                                        "-draw",
                                                        "rectangle 4,0 5,3",
                                                        "-fill",
                                                        "#0000FF",
                                                        "-draw",
                                                        "rectangle 6,0 7,3",
                                                        "-fill",
                                                        "#00C000",
                                                        "-draw",
                                                        "rectangle 8,0 11,3",
                                                        "-fill",
                                                        "#E0E000",
                                                        "-draw",
                                                        "rectangle 0,4 3,7",
                                                        "-fill",
                                                        "#808080",
                                                        "-draw",
                                                        "rectangle 4,4 7,5",
                                                        "-fill",
                                                        "#FFFFFF",
                                                        "-draw",
                                                        "rectangle 8,4 11,7",
                                                        "-type",
                                                        "truecolor",
                                                        tiles});
        ASSERT_EQ(made.status, 0);
        tileset = map_set::decode(tiles);
        ASSERT_EQ(tileset.width, 12);
    }

    // The tileset's pixel for pixel (lx, ly) of a cell drawn at `scale`.
    std::array<int, 3> tile_pixel(int n, int lx, int ly, int scale) const {
        return tileset.at(n % 3 * 4 + lx * 4 / scale, n / 3 * 4 + ly * 4 / scale);
    }

    testkit::TempDir dir;
    const std::string base = dir.file("m");
    const std::string tiles = dir.file("tiles.pcx");
    Image tileset;
};

TEST_F(Tileset, CellsFromTheTileset) {
    for (const int scale : {4, 8, 2}) {
        std::vector<std::string> options{"--tileset", tiles, "--tile-size", "4", "--layers", "tiles,light"};
        if (scale != 4) options.insert(options.end(), {"--scale", std::to_string(scale)});  // 4: the tile size
        const Image image = preview(base, dir, options);
        ASSERT_EQ(image.width, 3 * scale);
        const int cells[] = {0, 1, 5, 9, 4, 1};
        for (int cell = 0; cell < 5; ++cell)
            for (int ly = 0; ly < scale; ++ly)
                for (int lx = 0; lx < scale; ++lx) {
                    const auto at = image.at(cell % 3 * scale + lx, cell / 3 * scale + ly);
                    if (cells[cell] == 9)
                        ASSERT_EQ(at, rgb(zal::mapset::tile_colour(9)));
                    else
                        ASSERT_EQ(at, tile_pixel(cells[cell], lx, ly, scale)) << scale << " " << cell;
                }
        EXPECT_EQ(image.at(2 * scale + scale - 1, 2 * scale - 1), (std::array<int, 3>{0, 0, 0}));  // light 0
    }
    // Tile 1 is red on its left half and blue on its right.
    const Image image = preview(base, dir, {"--tileset", tiles, "--tile-size", "4"});
    EXPECT_EQ(image.at(4, 1), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(image.at(7, 1), (std::array<int, 3>{0, 0, 255}));
}

// zal's status and what it wrote on either stream.
testkit::Outcome zal_all_output(const std::vector<std::string> &args) {
    std::vector<std::string> shell{"-c", "exec \"$0\" \"$@\" 2>&1", ZAL_PATH};
    shell.insert(shell.end(), args.begin(), args.end());
    return testkit::run("/bin/sh", shell);
}

TEST_F(Tileset, Refusals) {
    const std::string png = dir.file("out.png");
    // A header of 10000 x 10000 cells without the cells.
    const std::string huge = dir.file("huge");
    testkit::write_file(huge + ".map", map_bytes::map_signature + map_bytes::header_record(0xF15E0005u, 10000, 10000));
    testkit::write_file(dir.file("tiles.png"), testkit::read_file(tiles));
    struct Refusal {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::string roofs = testkit::read_file(base + ".mz2");
    const std::string unsigned_map = dir.file("unsigned");
    testkit::write_file(unsigned_map + ".map", "On 26 November '97" + testkit::read_file(base + ".map").substr(18));
    const Refusal refusals[] = {
        {{base, "-o", png, "--tileset", tiles}, 2, "--tileset requires --tile-size"},
        {{base, "-o", png, "--layers", "tiles,walls"}, 2, "walls not in"},
        {{base, "-o", png, "--scale", "0"}, 2, "--scale"},
        {{base, "-o", png, "--scale", "0x4"}, 2, "--scale: Value 0x4 is not a decimal number"},
        {{base, "-o", png, "--tileset", tiles, "--tile-size", "+4"},
         2,
         "--tile-size: Value +4 is not a decimal number"},
        {{base, "-o", png, "--tileset", dir.file("none.pcx"), "--tile-size", "4"}, 2, "cannot open the tileset"},
        {{base, "-o", png, "--tileset", dir.file("tiles.png"), "--tile-size", "4"}, 2, "is not named as a CEL"},
        {{base, "-o", png, "--tileset", tiles, "--tile-size", "9"}, 2, "holds no tile of 9 pixels"},
        {{dir.file("nothing"), "-o", png}, 2, "nothing.map: opened: missing or unreadable"},
        {{unsigned_map, "-o", png}, 1, "unsigned.map: signature: not the signature"},
        {{huge, "-o", png}, 1, "a picture of 10000 x 10000 cells at 1 pixels a cell is over the limit"},
        {{base, "-o", dir.file("no/such/folder.png")}, 1, "cannot create"},
        {{base + ".map", "-o", base + ".mz2"}, 2, "the picture would replace " + base + ".mz2"},
    };
    for (const Refusal &r : refusals) {
        std::vector<std::string> args{"map", "preview"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const auto o = zal_all_output(args);
        EXPECT_EQ(o.status, r.status) << r.message << "\n" << o.out;
        EXPECT_NE(o.out.find(r.message), std::string::npos) << o.out;
        EXPECT_FALSE(testkit::exists(png)) << r.message;
    }
    EXPECT_EQ(testkit::read_file(base + ".mz2"), roofs);
    // A layer file lost is left out with a warning.
    std::filesystem::remove(base + ".mz3");
    const auto o = zal_all_output({"map", "preview", base, "-o", png});
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("zal: warning: " + base + ".mz3: opened"), std::string::npos) << o.out;
    EXPECT_EQ(map_set::decode(png).at(8, 0), rgb(zal::mapset::tile_colour(1)));
    // Nothing but the picture is left in the folder.
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
        files += entry.path().extension() == ".png";
    EXPECT_EQ(files, 2);  // out.png and the renamed tileset
}

// A map whose picture takes many writes: 128 x 128 cells of varied tiles,
// 1024 x 1024 pixels at the default scale.
void write_large_map(const std::string &base) {
    map_set::Grid g{128, 128, {}, std::vector<uint8_t>(16384, 0), std::vector<uint8_t>(16384, 255), {{3, 4}}};
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) g.tiles.push_back(static_cast<uint16_t>((x * 31 + y * 17) % 5000 + 1));
    map_set::write(base, g);
}

// zal under strace, both streams in the outcome's out.
testkit::Outcome traced(const std::vector<std::string> &trace, const std::vector<std::string> &args) {
    std::vector<std::string> command{testkit::sanitizer_options("detect_leaks=0"), "strace"};
    command.insert(command.end(), trace.begin(), trace.end());
    command.push_back(ZAL_PATH);
    command.insert(command.end(), args.begin(), args.end());
    std::vector<std::string> shell{"-c", "exec env \"$@\" 2>&1", "sh"};
    shell.insert(shell.end(), command.begin(), command.end());
    return testkit::run("/bin/sh", shell);
}

std::vector<std::string> listing(const testkit::TempDir &dir) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// How many writes zal makes before its first into the picture's temporary
// (the sanitizer build's runtime makes some of its own); what the run made
// is removed, so that the folder holds `set` again.
int writes_before_the_picture(const testkit::TempDir &dir, const std::vector<std::string> &set,
                              const std::vector<std::string> &args) {
    const std::string trace = dir.path().parent_path() / (dir.path().filename().string() + ".trace");
    const auto o = traced({"-y", "-o", trace, "-e", "trace=write"}, args);
    EXPECT_EQ(o.status, 0) << o.out;
    std::istringstream lines(testkit::read_file(trace));
    std::filesystem::remove(trace);
    for (const std::string &name : listing(dir))
        if (!std::binary_search(set.begin(), set.end(), name)) std::filesystem::remove(dir.file(name));
    int before = 0, into_picture = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("write(")) continue;
        const bool picture = line.find(".png.tmp-") != std::string::npos;
        into_picture += picture;
        before += !picture && into_picture == 0;
    }
    EXPECT_GT(into_picture, 8);  // so that the fourth is in the middle
    return before;
}

// An interrupt at the fourth write of the picture's data ends the run as
// the resizer's interrupts do: the temporary is removed and one line says so.
TEST(PictureInterrupted, NoTemporaryIsLeft) {
    if (!testkit::have_strace()) GTEST_SKIP() << "strace is not installed (scripts/setup-deps.sh installs it)";
    const struct {
        int number;
        const char *name, *opening;
    } signals[] = {{SIGINT, "INT", "Interrupted (SIGINT): "},
                   {SIGTERM, "TERM", "Terminated (SIGTERM): "},
                   {SIGHUP, "HUP", "Hung up (SIGHUP): "}};
    testkit::TempDir dir;
    const struct {
        const char *name;
        std::vector<std::string> args;  // the base name goes after the command's name
        const char *outcome;
    } commands[] = {
        {"map preview", {"map", "preview"}, "the picture was not written"},
        {"resize --dry-run --preview",
         {"resize", "--size", "100x100", "--output", dir.file("new"), "--dry-run"},
         "the map was not resized"},
        {"resize --preview", {"resize", "--size", "100x100", "--output", dir.file("new")}, "the map was not resized"},
    };
    const std::string base = dir.file("big");
    write_large_map(base);
    const std::vector<std::string> set = listing(dir);
    for (const auto &command : commands) {
        std::vector<std::string> args = command.args;
        args.insert(args.begin() + (args[0] == "map" ? 2 : 1), base);
        args.insert(args.end(), {args[0] == "map" ? "-o" : "--preview", dir.file("out.png")});
        const int when = writes_before_the_picture(dir, set, args) + 4;
        for (const auto &signal : signals) {
            SCOPED_TRACE(testing::Message() << command.name << ", SIG" << signal.name);
            const auto o = traced({"-o", "/dev/null", "-e", "trace=write", "-e",
                                   std::string("inject=write:signal=") + signal.name + ":when=" + std::to_string(when)},
                                  args);
            EXPECT_EQ(o.status, 128 + signal.number) << o.out;
            EXPECT_EQ(o.out, std::string(signal.opening) + command.outcome + ".\n");
            EXPECT_EQ(listing(dir), set);
        }
    }
}

// The picture's data is synced before it takes its name, and its folder
// after, so that a crash leaves the old file or the whole new one.
TEST(PictureInPlace, SyncedBeforeTheMoveAndTheFolderAfterIt) {
    if (!testkit::have_strace()) GTEST_SKIP() << "strace is not installed (scripts/setup-deps.sh installs it)";
    testkit::TempDir dir;
    map_set::write(dir.file("small"), {2, 2, {1, 2, 3, 4}, {0, 0, 0, 0}, {9, 9, 9, 9}, {}});
    const std::string trace = dir.file("trace");
    const auto o = traced({"-y", "-o", trace, "-e", "trace=fsync,fdatasync,rename"},
                          {"map", "preview", dir.file("small"), "-o", dir.file("out.png")});
    ASSERT_EQ(o.status, 0) << o.out;
    std::vector<std::string> events;
    std::istringstream lines(testkit::read_file(trace));
    const std::regex sync(R"re(f(?:data)?sync\(\d+<([^>]*)>\)\s+= 0)re");
    const std::regex move(R"re(rename\("([^"]*)", "([^"]*)"\)\s+= 0)re");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, sync))
            events.push_back(m[1] == dir.path().string()
                                 ? "sync folder"
                                 : "sync " + m[1].str().substr(dir.path().string().size() + 1, 12));
        else if (std::regex_search(line, m, move))
            events.push_back("move " + m[1].str().substr(m[1].str().rfind('/') + 1, 12) + " " +
                             m[2].str().substr(m[2].str().rfind('/') + 1));
    }
    const std::vector<std::string> want{"sync out.png.tmp-", "move out.png.tmp- out.png", "sync folder"};
    EXPECT_EQ(events, want);
}

// A 6 x 4 map, tile y x 10 + x + 1 in full light, cut to 4 x 3 from column
// 1: the object at (1, 1) stays, those at (0, 3) and (5, 0) leave (65535 and
// one past the new width).
class ZalResizePreview : public testing::Test {
protected:
    void SetUp() override {
        map_set::Grid g{6, 4, {}, std::vector<uint8_t>(24, 0), std::vector<uint8_t>(24, 255), {{1, 1}, {0, 3}, {5, 0}}};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) g.tiles.push_back(static_cast<uint16_t>(y * 10 + x + 1));
        map_set::write(base, g);
    }

    testkit::Outcome resize(std::vector<std::string> options) {
        std::vector<std::string> args{"resize", base, "--output", out};
        args.insert(args.end(), options.begin(), options.end());
        return zal_all_output(args);
    }

    bool new_set_made() const {
        for (const char *ext : {".map", ".mz1", ".mz2", ".mz3"})
            if (testkit::exists(out + ext)) return true;
        return false;
    }

    testkit::TempDir dir;
    const std::string base = dir.file("old");
    const std::string out = dir.file("new");
    const std::string png = dir.file("cut.png");
};

TEST_F(ZalResizePreview, FrameAndMarksOfACut) {
    using namespace zal::mapset;
    const auto o = resize({"--size", "4x3", "--offset", "1,0", "--dry-run", "--preview", png, "--scale", "4"});
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("Dry run: nothing but the preview was written.\n"), std::string::npos) << o.out;
    EXPECT_FALSE(new_set_made());
    const Image image = map_set::decode(png);
    ASSERT_EQ(image.width, 24);  // the old map: the frame lies inside it
    ASSERT_EQ(image.height, 16);
    // The frame: a line one pixel wide along the inner edge of old columns
    // 1 to 4, rows 0 to 2.
    for (const auto &[x, y] : {std::pair{4, 6}, {19, 6}, {8, 0}, {8, 11}, {4, 0}})
        EXPECT_EQ(image.at(x, y), rgb(frame_line)) << x << "," << y;
    EXPECT_EQ(image.at(8, 12), rgb(tile_colour(33)));  // row 3, below the frame
    EXPECT_EQ(image.at(7, 7), rgb(tile_colour(12)));   // inside the frame, beside the kept object's mark
    EXPECT_EQ(image.at(0, 0), rgb(tile_colour(1)));
    EXPECT_EQ(image.at(6, 6), rgb(object_mark));    // (1, 1) stays
    EXPECT_EQ(image.at(2, 14), rgb(leaving_mark));  // (0, 3) leaves
    EXPECT_EQ(image.at(22, 2), rgb(leaving_mark));  // (5, 0) leaves
}

// An extension beyond the old map: the cells there are the grey checker
// inside the frame, which spans the whole picture.
TEST_F(ZalResizePreview, ExtensionReachesBeyondTheMap) {
    using namespace zal::mapset;
    const auto o = resize({"--size", "8x6", "--offset=-1,-1", "--dry-run", "--preview", png, "--scale", "2"});
    ASSERT_EQ(o.status, 0) << o.out;
    const Image image = map_set::decode(png);
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 12);
    EXPECT_EQ(image.at(0, 0), rgb(frame_line));
    EXPECT_EQ(image.at(15, 11), rgb(frame_line));
    EXPECT_EQ(image.at(1, 1), rgb(outside_even));  // cell (-1, -1)
    EXPECT_EQ(image.at(3, 1), rgb(outside_odd));   // cell (0, -1)
    EXPECT_EQ(image.at(2, 2), rgb(tile_colour(1)));
    EXPECT_EQ(image.at(14, 2), rgb(outside_even));  // cell (6, 0)
}

// In place, the picture is drawn before the run and shows the old map.
TEST_F(ZalResizePreview, DrawnBeforeTheRun) {
    const auto o = resize({"--size", "4x3", "--offset", "1,0", "--preview", png, "--scale", "4"});
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("Preview of the resize: '" + png + "'\n"), std::string::npos) << o.out;
    const auto in_place =
        zal_all_output({"resize", base, "--output", base, "--force", "--size", "2x2", "--preview", png});
    ASSERT_EQ(in_place.status, 0) << in_place.out;
    EXPECT_EQ(map_set::decode(png).width, 6 * 8);  // the old 6 x 4 map at the default scale
    EXPECT_EQ(testkit::read_file(base + ".mz2").size(), 40u + 4);
}

TEST_F(ZalResizePreview, Refusals) {
    const struct {
        std::vector<std::string> options;
        int status;
        std::string message;
    } cases[] = {
        {{"--preview", dir.file("new.map")}, 2, "the preview would replace " + dir.file("new.map")},
        {{"--preview", dir.file("old.mz3")}, 2, "the preview would replace " + dir.file("old.mz3")},
        {{"--preview", dir.file("sub/../old.mz1")}, 2, "the preview would replace"},
        {{"--scale", "3"}, 2, "--scale requires --preview"},
        {{"--preview", dir.file("no/such/folder.png")}, 1, "cannot create"},
    };
    const std::string roofs = testkit::read_file(base + ".mz3");
    std::filesystem::create_directory(dir.file("sub"));
    for (const auto &c : cases) {
        std::vector<std::string> options{"--size", "4x3"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const auto o = resize(options);
        EXPECT_EQ(o.status, c.status) << c.message << "\n" << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << o.out;
        EXPECT_FALSE(new_set_made()) << c.message;
    }
    EXPECT_EQ(testkit::read_file(base + ".mz3"), roofs);
}

}  // namespace
