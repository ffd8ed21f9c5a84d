// Field movers for the map records: a record's layout is walked once, with a
// mover that reads or writes each field in file order, either on an IFILE
// stream or on the record's bytes in memory. Words are little-endian except
// the big-endian ones; a run-time word is 0 in the file and never touches
// the in-memory record.
#pragma once

#include <duvazav.h>
#include <duvazav_bytes.hpp>

#include <cstdint>
#include <cstring>
#include <span>

namespace zal_maps {

class StreamReader {
public:
    explicit StreamReader(IFILE *stream) : stream_(stream) {}
    void word(int32_t &value) { value = igetl_native(stream_); }
    void big_word(uint32_t &value) { value = static_cast<uint32_t>(igetl_reverse(stream_)); }
    void half(uint16_t &value) { value = static_cast<uint16_t>(igetsh_native(stream_)); }
    void byte(uint8_t &value) { value = static_cast<uint8_t>(igetc(stream_)); }
    void block(std::span<uint8_t> bytes) { iread(bytes.data(), static_cast<int>(bytes.size()), stream_); }
    void runtime() { igetl_native(stream_); }

private:
    IFILE *stream_;
};

class StreamWriter {
public:
    explicit StreamWriter(IFILE *stream) : stream_(stream) {}
    void word(int32_t value) { iputl_native(value, stream_); }
    void big_word(uint32_t value) { iputl_reverse(static_cast<int32_t>(value), stream_); }
    void half(uint16_t value) { iputsh_native(value, stream_); }
    void byte(uint8_t value) { iputc(value, stream_); }
    void block(std::span<const uint8_t> bytes) { iwrite(bytes.data(), static_cast<int>(bytes.size()), stream_); }
    void runtime() { iputl_native(0, stream_); }

private:
    IFILE *stream_;
};

// Reads the fields of a record image; the layout walk consumes it exactly.
class BytesReader {
public:
    explicit BytesReader(std::span<const uint8_t> bytes) : rest_(bytes) {}
    void word(int32_t &value) { value = duvazav::load_little<int32_t>(take<4>().data()); }
    void big_word(uint32_t &value) {
        const auto b = take<4>();
        value = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
    }
    void half(uint16_t &value) { value = duvazav::load_little<uint16_t>(take<2>().data()); }
    void byte(uint8_t &value) { value = take<1>()[0]; }
    void block(std::span<uint8_t> bytes) { std::memcpy(bytes.data(), take(bytes.size()).data(), bytes.size()); }
    void runtime() { take<4>(); }

private:
    // Fixed sizes, so that a field is one load: re-basing 100,000 objects
    // unpacks and packs each record.
    template <size_t N> std::span<const uint8_t, N> take() {
        const auto front = rest_.first<N>();
        rest_ = rest_.subspan(N);
        return front;
    }
    std::span<const uint8_t> take(size_t n) {
        const auto front = rest_.first(n);
        rest_ = rest_.subspan(n);
        return front;
    }
    std::span<const uint8_t> rest_;
};

class BytesWriter {
public:
    explicit BytesWriter(std::span<uint8_t> bytes) : rest_(bytes) {}
    void word(int32_t value) { duvazav::store_little(value, take<4>().data()); }
    void big_word(uint32_t value) {
        const auto b = take<4>();
        for (size_t i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
    void half(uint16_t value) { duvazav::store_little(value, take<2>().data()); }
    void byte(uint8_t value) { take<1>()[0] = value; }
    void block(std::span<const uint8_t> bytes) { std::memcpy(take(bytes.size()).data(), bytes.data(), bytes.size()); }
    void runtime() { duvazav::store_little(int32_t{0}, take<4>().data()); }

private:
    template <size_t N> std::span<uint8_t, N> take() {
        const auto front = rest_.first<N>();
        rest_ = rest_.subspan(N);
        return front;
    }
    std::span<uint8_t> take(size_t n) {
        const auto front = rest_.first(n);
        rest_ = rest_.subspan(n);
        return front;
    }
    std::span<uint8_t> rest_;
};

}  // namespace zal_maps
