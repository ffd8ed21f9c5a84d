// Integer reads and writes on IFILE streams in host order (_native, one block
// move: the host is little-endian, as the map files and records are) and most
// significant byte first (_reverse, byte by byte).
#include <duvazav.h>
#include <duvazav_bytes.hpp>

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

// Native read: a byte that cannot be read counts as 0xFF, as at end of file
// for igetc and the reverse forms.
template <typename T> T get_native(IFILE *stream) {
    std::array<unsigned char, sizeof(T)> bytes;
    bytes.fill(0xFF);
    iread(bytes.data(), static_cast<int>(bytes.size()), stream);
    return duvazav::load_little<T>(bytes.data());
}

template <typename T> int put_native(T value, IFILE *stream) {
    std::array<unsigned char, sizeof(T)> bytes;
    duvazav::store_little(value, bytes.data());
    return iwrite(bytes.data(), static_cast<int>(bytes.size()), stream);
}

template <typename T> T get_reverse(IFILE *stream) {
    using U = std::make_unsigned_t<T>;
    U value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value = static_cast<U>((value << 8) | static_cast<U>(igetc(stream)));
    return static_cast<T>(value);
}

template <typename T> int put_reverse(T value, IFILE *stream) {
    using U = std::make_unsigned_t<T>;
    const U bits = static_cast<U>(value);
    int result = 0;
    for (int shift = 8 * static_cast<int>(sizeof(T)) - 8; shift >= 0; shift -= 8)
        result = std::fputc(static_cast<int>((bits >> shift) & 0xFF), stream->fp);
    return result;
}

}  // namespace

extern "C" {

int igetc(IFILE *stream) { return static_cast<unsigned char>(std::fgetc(stream->fp)); }
int igetsh_native(IFILE *stream) { return get_native<uint16_t>(stream); }
int igetsh_reverse(IFILE *stream) { return get_reverse<uint16_t>(stream); }
int32_t igetl_native(IFILE *stream) { return getw(stream->fp); }
int32_t igetl_reverse(IFILE *stream) { return get_reverse<int32_t>(stream); }
int64_t igetll_native(IFILE *stream) { return get_native<int64_t>(stream); }
int64_t igetll_reverse(IFILE *stream) { return get_reverse<int64_t>(stream); }

int iputc(int value, IFILE *stream) { return std::fputc(value & 0xFF, stream->fp); }
int iputsh_native(int value, IFILE *stream) { return put_native(static_cast<uint16_t>(value), stream); }
int iputsh_reverse(int value, IFILE *stream) { return put_reverse(static_cast<uint16_t>(value), stream); }
int iputl_native(int32_t value, IFILE *stream) { return putw(value, stream->fp); }
int iputl_reverse(int32_t value, IFILE *stream) { return put_reverse(value, stream); }
int iputll_native(int64_t value, IFILE *stream) { return put_native(value, stream); }
int iputll_reverse(int64_t value, IFILE *stream) { return put_reverse(value, stream); }

}  // extern "C"
