// Shared parts of the fuzz targets: one entry function per reader of outside
// bytes, a bounded reader of an input's leading fields, the process's work
// folder, and the guard that turns a panic into the end of one call.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace fuzz {

using Bytes = std::span<const uint8_t>;

// The targets. Each takes one input as libFuzzer hands it over.
void objects(Bytes data);
void grid(Bytes data);
void pcx(Bytes data);
void cel(Bytes data);
void jpeg(Bytes data);
void wav(Bytes data);
void pagelint(Bytes data);
void text(Bytes data);
void journal(Bytes data);
void lsp(Bytes data);
void mapset(Bytes data);
void tiled(Bytes data);

// The loaders' pixel limit in the targets, and the most cells of a map that
// is resized: a valid huge image or map is no fault, only a slow run.
inline constexpr int64_t max_pixels = int64_t{1024} * 1024;

// Little-endian fields at the start of an input; bytes past its end read as
// 0, and every take stops at the end.
class Fields {
public:
    explicit Fields(Bytes data) : data_(data) {}

    uint8_t u8() { return static_cast<uint8_t>(take_number(1)); }
    uint16_t u16() { return static_cast<uint16_t>(take_number(2)); }
    uint32_t u32() { return static_cast<uint32_t>(take_number(4)); }
    int32_t i32() { return static_cast<int32_t>(u32()); }

    // The next count bytes, or as many as are left.
    Bytes take(size_t count) {
        const Bytes part = data_.first(std::min(count, data_.size()));
        data_ = data_.subspan(part.size());
        return part;
    }
    Bytes rest() { return take(data_.size()); }

private:
    uint64_t take_number(size_t width) {
        uint64_t value = 0;
        const Bytes part = take(width);
        for (size_t i = 0; i < part.size(); ++i) value |= uint64_t{part[i]} << (8 * i);
        return value;
    }

    Bytes data_;
};

// A fresh folder of this process (on /dev/shm where there is one), removed
// when the process that made it ends.
const std::string &work_folder();

// Writes bytes to the named file in the work folder; returns its path.
std::string put_file(const std::string &name, Bytes bytes);

// The whole content of a file.
std::string read_back(const std::string &path);

// Runs one call into the engine. A panic, the engine's designed refusal of a
// file, ends only that call: the fuzz build catches what the panic throws;
// the normal build runs the call in a child process whose status 1 is the
// panic and whose crash is passed on as a crash of this process.
void guarded(const std::function<void()> &call);

// A broken promise of the code under test: reported and fatal.
void expect(bool holds, const char *what);

}  // namespace fuzz
