// iload_wav: a RIFF WAVE file of 8 or 16-bit PCM, mono or stereo, as an
// Allegro sample; a file it cannot use gives none, never a panic.
#include "allegro_guards.h"
#include "bounded_stream.h"
#include "huge_pages.h"
#include "support_guards.h"

#include <zal_loaders.h>

#include <algorithm>
#include <cstring>
#include <span>

using namespace zal::loaders;

namespace {

struct Format {
    int frequency = 22050;
    int bits = 8;
    int channels = 1;
};

bool is(const uint8_t *id, const char *text) { return std::memcmp(id, text, 4) == 0; }

// Reads a "fmt " chunk's 16 bytes into format; false for one the loader
// cannot play, which ends the walk. length keeps what is left to skip.
bool read_format(BoundedStream &in, Format &format, int64_t &length) {
    Format next;
    const int tag = in.u16();
    length -= 2;
    if (tag != 1) return false;
    next.channels = in.u16();
    length -= 2;
    if (next.channels != 1 && next.channels != 2) return false;
    next.frequency = static_cast<int32_t>(in.u32());
    in.u32();  // byte rate
    in.u16();  // block align
    length -= 10;
    next.bits = in.u16();
    length -= 2;
    if (next.bits != 8 && next.bits != 16) return false;
    format = next;
    return true;
}

// 8-bit values are unsigned as in the file; the odd last byte of a stereo
// chunk has no frame and is passed over.
void fill8(BoundedStream &in, SAMPLE *sample, int64_t length) {
    const std::span<uint8_t> data(static_cast<uint8_t *>(sample->data),
                                  static_cast<size_t>(sample->len) * (sample->stereo ? 2 : 1));
    in.read(data);
    in.skip(length - static_cast<int64_t>(data.size()));
}

// 16-bit values are signed in the file; Allegro plays them with the top bit
// flipped. They are read into the sample a block at a time and flipped
// there, word by word (which the compiler vectorises), while the block is in
// cache. Bytes past the chunk's whole frames stay in the stream.
void fill16(BoundedStream &in, SAMPLE *sample) {
    const size_t count = static_cast<size_t>(sample->len) * (sample->stereo ? 2 : 1);
    const std::span<uint16_t> values(static_cast<uint16_t *>(sample->data), count);
    constexpr size_t block = size_t{128} << 10;  // values
    for (size_t at = 0; at < values.size(); at += block) {
        const auto part = values.subspan(at, std::min(block, values.size() - at));
        in.read({reinterpret_cast<uint8_t *>(part.data()), part.size_bytes()});
        for (uint16_t &v : part) v ^= 0x8000;  // read as stored: the host is little-endian
    }
}

// A sample of the chunk's whole frames, or of those the file still holds
// when the chunk claims more (a recording cut short); none for a negative
// length or a frequency no sound can have.
SAMPLE *read_data(BoundedStream &in, const Format &format, int64_t length) {
    if (length < 0 || format.frequency <= 0) return nullptr;
    int64_t frames = std::min(length, in.left()) / format.channels;
    if (format.bits == 16) frames /= 2;
    SAMPLE *sample =
        create_sample(format.bits, format.channels == 2 ? TRUE : FALSE, format.frequency, static_cast<int>(frames));
    if (!sample) return nullptr;
    prefer_huge_pages(sample->data,
                      static_cast<size_t>(frames) * static_cast<size_t>(format.channels * format.bits / 8));
    if (format.bits == 8)
        fill8(in, sample, length);
    else
        fill16(in, sample);
    return sample;
}

}  // namespace

extern "C" SAMPLE *iload_wav(const char *name) {
    if (allegro_errno) *allegro_errno = 0;
    Stream stream = open_stream(name);
    BoundedStream in(stream.get());

    uint8_t header[12];
    in.read(header);
    if (!is(header, "RIFF") || !is(header + 8, "WAVE")) return nullptr;

    Format format;
    Sample result;
    uint8_t id[4];
    while (!in.at_end() && in.read(id) == 4) {
        uint8_t size[4];
        if (in.read(size) != 4) break;
        int64_t length = duvazav::load_little<int32_t>(size);  // signed, as stored
        if (is(id, "fmt ")) {
            if (!read_format(in, format, length)) break;
        } else if (is(id, "data")) {
            // A later data chunk replaces the sample of an earlier one.
            result.reset(read_data(in, format, length));
            if (result) length = 0;
        }
        in.skip(length);
    }
    return result.release();
}
