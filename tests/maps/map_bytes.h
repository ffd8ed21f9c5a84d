// Byte builders for map files in tests, written from the file layouts alone
// (little-endian words, the big-endian version word, the WAD container and
// the 220-byte object record), so that they check the engine's code rather
// than share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace map_bytes {

inline void put32(std::string &s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}
inline void put16(std::string &s, uint16_t v) {
    s.push_back(static_cast<char>(v));
    s.push_back(static_cast<char>(v >> 8));
}
inline uint32_t get32(const std::string &s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}
inline void set32(std::string &s, size_t at, uint32_t v) {
    std::string w;
    put32(w, v);
    s.replace(at, 4, w);
}

inline std::string text_signature(const char *text38) { return std::string(text38, 38) + "\x1a" + '\0'; }
inline const std::string map_signature = text_signature("On 25 November '97 an F15 was murdered");
inline const std::string rooftop_signature = text_signature("Two F16s were murdered on 7,8 Jan 1998");
inline const std::string lightmap_signature = text_signature("Weep for the MiG29s murdered in Kosovo");

// Words 0, 9-11, 16-18, 22-24, 35, 49 and 51-54 of the object record.
inline bool reserved_word(int word) {
    return word == 0 || (word >= 9 && word <= 11) || (word >= 16 && word <= 18) || (word >= 22 && word <= 24) ||
           word == 35 || word == 49 || word >= 51;
}
constexpr int record_words = 55;

// A record whose every word, reserved ones included, is distinct and not 0.
inline std::string object_record(int32_t x, int32_t y, uint32_t seed) {
    std::string r;
    for (int w = 0; w < record_words; ++w) put32(r, w == 6 ? x : w == 7 ? y : seed * 1000 + w + 1);
    return r;
}

// The 152-byte header record: version (big-endian), size, six reserved
// words (given non-zero here), four kept words and the trailing block.
inline std::string header_record(uint32_t version, int32_t width, int32_t height, uint32_t fill = 0x5A) {
    std::string r;
    for (int i = 3; i >= 0; --i) r.push_back(static_cast<char>(version >> (8 * i)));
    put32(r, width);
    put32(r, height);
    for (int i = 0; i < 6; ++i) put32(r, 0xEE000000u + i);
    for (int i = 0; i < 4; ++i) put32(r, fill * 16 + i);
    for (int i = 0; i < 100; ++i) r.push_back(static_cast<char>(fill + i));
    return r;
}

struct Lump {
    std::string name;  // up to 8 bytes, stored zero-padded
    std::string data;
};

// 40 leading bytes, then the container: magic, lump count, directory
// offset, the lumps' data in order and the directory last. Lump data
// offsets are recorded in data_at (file positions).
inline std::string wad(const std::vector<Lump> &lumps, std::vector<size_t> *data_at = nullptr,
                       uint32_t magic = 0x44415750u) {
    std::string f(40, 'L');
    put32(f, magic);
    put32(f, static_cast<uint32_t>(lumps.size()));
    put32(f, 0);
    std::string directory;
    for (const Lump &l : lumps) {
        if (data_at) data_at->push_back(f.size());
        put32(directory, static_cast<uint32_t>(f.size() - 40));
        put32(directory, static_cast<uint32_t>(l.data.size()));
        directory += (l.name + std::string(8, '\0')).substr(0, 8);
        f += l.data;
    }
    set32(f, 48, static_cast<uint32_t>(f.size() - 40));
    return f + directory;
}

// An "OBJECTS " lump's data: count, a further word, then each record with
// 32 bytes of its own after it.
inline std::string objects_lump(int32_t count, const std::vector<std::string> &records) {
    std::string d;
    put32(d, static_cast<uint32_t>(count));
    put32(d, 0xC0FFEE);
    for (size_t i = 0; i < records.size(); ++i) d += records[i] + std::string(32, static_cast<char>('a' + i));
    return d;
}

}  // namespace map_bytes
