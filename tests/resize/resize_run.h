// End-to-end helpers for resize: a small old map set written into a folder,
// the four files and the console text a run must produce, computed straight
// from the file layouts and the resizer's rules, and the run itself.
#pragma once

#include "../maps/map_bytes.h"

#include <testkit.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace resize_run {

using namespace map_bytes;
using testkit::panic_frame;

struct Objects {
    std::string file;              // the whole .mz1
    std::vector<size_t> lumps_at;  // file positions of the lumps' data
};

// Records at coordinates that cover the 65535 rule for the offsets the tests use.
inline Objects default_objects() {
    std::vector<std::string> records;
    const int32_t at[][2] = {{0, 0}, {1, 2}, {3, 1}, {5, 4}, {65535, 7}, {2, 65535}, {-4, 9}};
    for (uint32_t i = 0; i < std::size(at); ++i) records.push_back(object_record(at[i][0], at[i][1], i + 1));
    Objects o;
    o.file = wad({{"MAPINFO", "a map"}, {"OBJECTS ", objects_lump(static_cast<int32_t>(records.size()), records)}},
                 &o.lumps_at);
    return o;
}

struct MapSet {
    int32_t width, height;
    std::string header;  // the 152-byte record, reserved words not 0
    std::vector<uint16_t> tiles;
    std::vector<uint8_t> rooftops, lightmaps;
    Objects objects;

    explicit MapSet(int32_t w, int32_t h) : width(w), height(h), header(header_record(0xF15E0005u, w, h)) {
        for (int32_t i = 0; i < w * h; ++i) {
            tiles.push_back(static_cast<uint16_t>(1000 + 7 * i));
            rooftops.push_back(static_cast<uint8_t>(1 + i));
            lightmaps.push_back(static_cast<uint8_t>(200 - i));
        }
        objects = default_objects();
    }
};

template <typename Cell> std::string cell_bytes(const std::vector<Cell> &cells) {
    std::string s;
    for (Cell c : cells) sizeof(Cell) == 2 ? put16(s, c) : s.push_back(static_cast<char>(c));
    return s;
}

struct Files {
    std::string map, mz1, mz2, mz3;
};

inline Files files_of(const MapSet &m) {
    return {map_signature + m.header + cell_bytes(m.tiles), m.objects.file, rooftop_signature + cell_bytes(m.rooftops),
            lightmap_signature + cell_bytes(m.lightmaps)};
}

inline void write_set(const std::string &base, const Files &f) {
    testkit::write_file(base + ".map", f.map);
    testkit::write_file(base + ".mz1", f.mz1);
    testkit::write_file(base + ".mz2", f.mz2);
    testkit::write_file(base + ".mz3", f.mz3);
}

inline Files read_set(const std::string &base) {
    return {testkit::read_file(base + ".map"), testkit::read_file(base + ".mz1"), testkit::read_file(base + ".mz2"),
            testkit::read_file(base + ".mz3")};
}

inline bool operator==(const Files &a, const Files &b) {
    return a.map == b.map && a.mz1 == b.mz1 && a.mz2 == b.mz2 && a.mz3 == b.mz3;
}

// New cell (x, y) is old cell (x + X, y + Y) when that lies inside the old
// layer, else 0; done cell by cell.
template <typename Cell>
std::vector<Cell> resized(const std::vector<Cell> &old, int32_t w0, int32_t h0, int32_t w1, int32_t h1, int32_t X,
                          int32_t Y) {
    std::vector<Cell> cells;
    for (int64_t y = 0; y < h1; ++y)
        for (int64_t x = 0; x < w1; ++x) {
            const int64_t ox = x + X, oy = y + Y;
            cells.push_back(ox >= 0 && ox < w0 && oy >= 0 && oy < h0 ? old[oy * w0 + ox] : 0);
        }
    return cells;
}

// The copy with the object records of the lump at lump_at re-based in
// place: complete records only, reserved words zeroed, 65535 for below 0.
inline std::string rebased(std::string file, size_t lump_at, int32_t X, int32_t Y) {
    if (lump_at + 4 > file.size()) return file;
    const auto count = static_cast<int32_t>(get32(file, lump_at));
    size_t at = lump_at + 8;
    for (int32_t i = 0; i < count && at + 220 <= file.size(); ++i, at += 252) {
        for (int w = 0; w < record_words; ++w)
            if (reserved_word(w)) set32(file, at + 4 * w, 0);
        for (auto [word, by] : {std::pair{6, X}, {7, Y}}) {
            const int32_t v = static_cast<int32_t>(get32(file, at + 4 * word)) - by;
            set32(file, at + 4 * word, v < 0 ? 65535u : static_cast<uint32_t>(v));
        }
    }
    return file;
}

inline Files expected(const MapSet &m, int32_t w, int32_t h, int32_t X, int32_t Y) {
    std::string header = m.header;
    set32(header, 4, w);
    set32(header, 8, h);
    header.replace(12, 24, std::string(24, '\0'));
    return {map_signature + header + cell_bytes(resized(m.tiles, m.width, m.height, w, h, X, Y)),
            rebased(m.objects.file, m.objects.lumps_at[1], X, Y),
            rooftop_signature + cell_bytes(resized(m.rooftops, m.width, m.height, w, h, X, Y)),
            lightmap_signature + cell_bytes(resized(m.lightmaps, m.width, m.height, w, h, X, Y))};
}

// The console text, piece by piece.
inline std::string format(const char *f, long a, long b) {
    char s[200];
    std::snprintf(s, sizeof s, f, a, b);
    return s;
}
inline std::string kb(int32_t w, int32_t h) {
    return std::to_string(static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 9u >> 10);
}
inline const std::string banner = "Zal Map Resizer 1.2\n===================\n\n";
inline std::string base_line(const std::string &base) { return "Filename base is '" + base + "'\n\n"; }
inline std::string loaded(int32_t w, int32_t h) {
    return "Map loaded.\n\n\n" + format("The map is currently %ldx%ld", w, h) + ", and uses " + kb(w, h) +
           "KB of memory.\n";
}
inline const std::string size_prompts = "Enter the width of the map:\nEnter the height of the map:\n";
inline std::string confirm(int32_t w, int32_t h) {
    return "\n\n\n" + format("The new map will be %ldx%ld", w, h) + ", and require " + kb(w, h) +
           "KB of memory.\nIs this okay? (Y/N)\n";
}
inline const std::string x_prompt = "Enter the X offset to copy from (0 = left):\n";
inline const std::string y_prompt = "Enter the Y offset to copy from (0 = top):\n";
inline const std::string name_prompt = "Enter the file to save to (without extension):\n";
inline const std::string pass_1_2 = "Processing Map\nSaving...\nLoading Rooftops..\nProcessing Rooftops\nSaving...\n";
inline const std::string pass_3 = "Copying Objects..\nPatching copy..\n";
inline const std::string pass_4 = "Loading Lightmaps..\nProcessing Lightmaps\nSaving...\n";
inline const std::string all_done = "All done!\n";
// The refusal of a new map that shares a file with the old one.
inline std::string shares_file(const std::string &output, const std::string &input) {
    return "The file '" + output + "' of the new map is the file '" + input +
           "' of the old one: the map was not resized.\n";
}

// A run that goes straight through the dialogue to the end.
inline std::string straight_run(int32_t w0, int32_t h0, int32_t w, int32_t h, const std::string &bummer = "") {
    return banner + loaded(w0, h0) + size_prompts + confirm(w, h) + x_prompt + y_prompt + name_prompt + pass_1_2 +
           pass_3 + bummer + pass_4 + all_done;
}

inline std::string answers(int32_t w, int32_t h, int32_t X, int32_t Y, const std::string &out = "new") {
    return std::to_string(w) + "\n" + std::to_string(h) + "\ny\n" + std::to_string(X) + "\n" + std::to_string(Y) +
           "\n" + out + "\n";
}

inline testkit::Outcome resize(const testkit::TempDir &dir, const std::string &argument, const std::string &input) {
    return testkit::run(RESIZE_PATH, {argument}, input, dir.path().string());
}

// Cells in a pattern whose period is prime, so that no two rows of a large
// layer are alike, built quickly by doubling.
inline std::string patterned(size_t bytes, char seed) {
    std::string s;
    for (int i = 0; i < 997; ++i) s.push_back(static_cast<char>(seed + i * 31 + i / 7));
    while (s.size() < bytes) s += s;
    s.resize(bytes);
    return s;
}

// A square map set of patterned layers with the default objects.
inline Files large_set(int32_t side) {
    const size_t cells = static_cast<size_t>(side) * side;
    return {map_signature + header_record(0xF15E0005u, side, side) + patterned(2 * cells, 'm'), default_objects().file,
            rooftop_signature + patterned(cells, 'r'), lightmap_signature + patterned(cells, 'l')};
}

// A program started in a folder with its standard input given and its
// standard output and error going to pipes; its pid, for signals. With
// more_input, `in` is the pipe's end for the rest of the input, which the
// caller closes.
struct Started {
    pid_t pid = -1;
    int out = -1, err = -1;
    int in = -1;
};

struct Finished {
    int status = -1;  // exit status, or 128 + signal number
    std::string out, err;
};

inline Started start(const std::vector<std::string> &argv, const std::string &input, const std::string &cwd,
                     bool more_input = false) {
    std::fflush(nullptr);
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
    (void)!write(in[1], input.data(), input.size());  // a few bytes: the pipe holds them
    if (!more_input) close(in[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (const int fd : {in[0], out[0], out[1], err[0], err[1]}) close(fd);
        if (more_input) close(in[1]);
        std::vector<char *> args;
        for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    return {pid, out[0], err[0], more_input ? in[1] : -1};
}

// Waits for the end; what the program writes to standard error is small.
inline Finished finish(const Started &started) {
    Finished f;
    f.out = testkit::drain(started.out);
    f.err = testkit::drain(started.err);
    close(started.out);
    close(started.err);
    int raw = 0;
    waitpid(started.pid, &raw, 0);
    f.status = testkit::decode_status(raw);
    return f;
}

// Waits until the process has the file open; false if it ended first.
inline bool wait_until_open(pid_t pid, const std::string &file) {
    const auto canonical = std::filesystem::canonical(file);
    const std::string proc = "/proc/" + std::to_string(pid);
    for (;;) {
        std::error_code ec;
        for (const auto &fd : std::filesystem::directory_iterator(proc + "/fd", ec))
            if (std::filesystem::read_symlink(fd.path(), ec) == canonical) return true;
        // The state follows the name in parentheses: Z once it has ended.
        const std::string stat = testkit::read_file(proc + "/stat");
        const size_t name_end = stat.rfind(')');
        if (name_end == std::string::npos || stat.compare(name_end, 3, ") Z") == 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline Finished run_in(const testkit::TempDir &dir, const std::vector<std::string> &argv,
                       const std::string &input = "") {
    return finish(start(argv, input, dir.path().string()));
}

using testkit::have_strace;
using testkit::sanitizer_options;

#define SKIP_WITHOUT_STRACE()                                                                                          \
    if (!testkit::have_strace()) GTEST_SKIP() << "strace is not installed (scripts/setup-deps.sh installs it)"

// The files of the set "old".
inline const std::vector<std::string> old_set = {"old.map", "old.mz1", "old.mz2", "old.mz3"};

// A 64x64 in-place cut of the set "old" to 60x62 at (3, -2): its old and new
// sets and the dialogue's answers.
struct InPlace {
    MapSet map{64, 64};
    Files old = files_of(map), want = expected(map, 60, 62, 3, -2);
    std::string input = answers(60, 62, 3, -2, "old");
};

// The folder holds exactly these names.
inline std::vector<std::string> listing(const testkit::TempDir &dir) {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace resize_run
