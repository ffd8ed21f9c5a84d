// Decoding layer data as it comes: CSV numbers, base64, and the three
// compressions as streams, each tile number pushed into the layer's cells
// when its last byte is read.
#include "layer_data.h"

#include <duvazav_bytes.hpp>

namespace zal::tiled {

namespace {

// Turns a layer's text, fed in pieces of any length, into pushes of 32-bit numbers to a
// LayerCells. The constructor picks the path: CSV text goes through csv(), while base64 is decoded
// into a staging buffer that bytes() passes on as it is or through zlib or zstd, and inflated()
// joins the output into numbers. Unfinished state stays in members between calls, so a piece may
// end in the middle of a number. finish() has to follow the last feed(), since it flushes what is
// still staged and checks that the data ended whole.
bool space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

LayerDecoder::LayerDecoder(LayerCells &cells, const std::string &encoding, const std::string &compression,
                           std::string where)
    : cells_(cells), compression_(compression), where_(std::move(where)) {
    if (encoding == "csv") return;
    if (encoding != "base64") {
        refuse("unknown layer encoding '" + encoding + "'");
    } else if (compression.empty()) {
        kind_ = Kind::plain;
    } else if (compression == "zlib" || compression == "gzip") {
        kind_ = Kind::zlib;
        zlib_.reset(new z_stream{});
        if (inflateInit2(zlib_.get(), compression == "gzip" ? 15 + 16 : 15) != Z_OK)
            refuse("cannot start inflating the layer data");
    } else if (compression == "zstd") {
        kind_ = Kind::zstd;
        zstd_.reset(ZSTD_createDStream());
        if (!zstd_ || ZSTD_isError(ZSTD_initDStream(zstd_.get()))) refuse("cannot start reading the zstd data");
    } else {
        refuse("unknown layer compression '" + compression + "'");
    }
}

void LayerDecoder::refuse(const std::string &what) {
    if (!refusal_) refusal_ = Refusal{where_ + ": " + what};
}

void LayerDecoder::feed(std::string_view text) {
    if (refusal_) return;
    if (kind_ == Kind::csv) return csv(text);
    const bool fine = base64_.feed(text, [this](uint8_t b) {
        staged_[staged_size_++] = b;
        // Handing bytes on 65536 at a time spares a decompressor call for each one; finish()
        // passes on the remainder.
        if (staged_size_ == sizeof staged_) {
            bytes(staged_, staged_size_);
            staged_size_ = 0;
        }
    });
    if (!fine) refuse("the layer data is not base64");
}

void LayerDecoder::csv(std::string_view text) {
    // The number kept in locals while the piece is read: the members would be
    // stored at every digit, the cells' writes being through a pointer.
    uint64_t number = number_;
    bool in_number = in_number_;
    for (const char c : text) {
        // A character below '0' wraps to a huge unsigned value, so one comparison rules out both
        // sides: ',' (44) gives 4294967292.
        const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
        if (digit < 10) {
            number = number * 10 + digit;
            in_number = true;
            // Tested at each digit, so the 64-bit number can't overflow; 4294967296 falls through
            // to the refusal.
            if (number <= UINT32_MAX) continue;
        } else if (c == ',' || space(c)) {
            // A separator with no digits before it pushes nothing, so a comma followed by a line
            // break ends one number, not two.
            if (in_number) cells_.push(static_cast<uint32_t>(number));
            number = 0;
            in_number = false;
            continue;
        }
        return refuse("the CSV data holds something other than a tile number");
    }
    number_ = number;
    in_number_ = in_number;
}

// Raw bytes of the layer, before any decompression.
void LayerDecoder::bytes(const uint8_t *data, size_t size) {
    if (refusal_ || size == 0) return;
    if (kind_ == Kind::plain) return inflated(data, size);
    if (ended_) return refuse("the " + compression_ + " data goes on past the end of its stream");
    uint8_t out[1 << 16];
    if (kind_ == Kind::zlib) {
        z_stream &z = *zlib_;
        z.next_in = const_cast<uint8_t *>(data);
        z.avail_in = static_cast<uInt>(size);
        // One piece can inflate to many times the size of out, so this repeats until the input is
        // used up or the stream ends.
        while (z.avail_in > 0 && !ended_) {
            z.next_out = out;
            z.avail_out = sizeof out;
            const int status = inflate(&z, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END) return refuse("the " + compression_ + " data is damaged");
            inflated(out, sizeof out - z.avail_out);
            ended_ = status == Z_STREAM_END;
        }
        if (z.avail_in > 0) refuse("the " + compression_ + " data goes on past the end of its stream");
        return;
    }
    ZSTD_inBuffer in{data, size, 0};
    while (in.pos < in.size) {
        ZSTD_outBuffer o{out, sizeof out, 0};
        // The result is 0 once a frame is fully decoded and flushed; finish() uses the last one to
        // tell a frame cut short.
        zstd_left_ = ZSTD_decompressStream(zstd_.get(), &o, &in);
        if (ZSTD_isError(zstd_left_)) return refuse("the zstd data is damaged");
        inflated(out, o.pos);
    }
}

// Bytes of little-endian tile numbers, a number split between pieces
// kept until its last byte.
void LayerDecoder::inflated(const uint8_t *data, size_t size) {
    const auto take = [this](uint8_t b) {
        // The first byte is the lowest: 01 02 00 00 gives 1 + 2 * 256 = 513.
        gid_ |= uint32_t{b} << (8 * gid_bytes_);
        if (++gid_bytes_ < 4) return;
        cells_.push(gid_);
        gid_ = 0;
        gid_bytes_ = 0;
    };
    size_t i = 0;
    while (gid_bytes_ > 0 && i < size) take(data[i++]);
    // Runs only with no partial number held. With 3 bytes held and 10 arriving, one completes the
    // number, eight are two whole ones and the last is kept.
    for (; i + 4 <= size; i += 4) cells_.push(duvazav::load_little<uint32_t>(data + i));
    while (i < size) take(data[i++]);
}

std::optional<Refusal> LayerDecoder::finish() {
    if (kind_ == Kind::csv) {
        // The last CSV number may have no separator after it, so nothing has pushed it yet.
        if (in_number_) cells_.push(static_cast<uint32_t>(number_));
        in_number_ = false;
        return refusal_;
    }
    if (!refusal_ && !base64_.finish()) refuse("the layer data is not base64");
    // Has to come before the checks below: ended_, zstd_left_ and gid_bytes_ are final only after
    // the staged rest has gone through.
    bytes(staged_, staged_size_);
    staged_size_ = 0;
    if (!refusal_ && kind_ == Kind::zlib && !ended_) refuse("the " + compression_ + " data ends before its stream");
    if (!refusal_ && kind_ == Kind::zstd && zstd_left_ != 0) refuse("the zstd data ends before its frame");
    if (!refusal_ && gid_bytes_ != 0) refuse("the layer data does not end with a whole tile number");
    return refusal_;
}

}  // namespace zal::tiled
