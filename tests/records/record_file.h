// Writing and reading one record through a real file, and little-endian
// byte building for the expected file forms.
#pragma once

#include <duvazav.h>
#include <testkit.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace record_file {

// The bytes that write(record, stream) puts into a fresh file.
template <typename Record> std::string written(void (*write)(Record *, IFILE *), Record &record) {
    testkit::TempDir dir;
    const std::string path = dir.file("record.bin");
    IFILE *out = iopen_write(path.c_str());
    write(&record, out);
    iclose(out);
    return testkit::read_file(path);
}

// Reads bytes with read(record, stream); gives how far the stream moved.
template <typename Record> int read_from(void (*read)(Record *, IFILE *), Record &record, const std::string &bytes) {
    testkit::TempDir dir;
    const std::string path = dir.file("record.bin");
    testkit::write_file(path, bytes);
    IFILE *in = iopen(path.c_str());
    read(&record, in);
    const int position = itell(in);
    iclose(in);
    return position;
}

inline void put32(std::string &bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void put16(std::string &bytes, uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

inline std::string words(std::initializer_list<uint32_t> values) {
    std::string bytes;
    for (uint32_t v : values) put32(bytes, v);
    return bytes;
}

}  // namespace record_file
