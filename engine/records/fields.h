// Field movers for the saved records: a record's layout is walked once, with
// a Reader or a Writer moving each field in file order. Integers are 32-bit
// little-endian, blocks are copied byte for byte, and a run-time word is 0
// in the file and never touches the record.
#pragma once

#include <duvazav.h>

#include <cstdint>
#include <span>

namespace zal_records {

class Reader {
public:
    explicit Reader(IFILE *stream) : stream_(stream) {}
    void integer(int32_t &value) { value = igetl_native(stream_); }
    void half(int32_t &value) { value = igetsh_native(stream_); }  // unsigned 16-bit, widened
    void block(std::span<uint8_t> bytes) { iread(bytes.data(), static_cast<int>(bytes.size()), stream_); }
    void runtime() { igetl_native(stream_); }

private:
    IFILE *stream_;
};

class Writer {
public:
    explicit Writer(IFILE *stream) : stream_(stream) {}
    void integer(int32_t value) { iputl_native(value, stream_); }
    void block(std::span<const uint8_t> bytes) { iwrite(bytes.data(), static_cast<int>(bytes.size()), stream_); }
    void runtime() { iputl_native(0, stream_); }

private:
    IFILE *stream_;
};

}  // namespace zal_records
