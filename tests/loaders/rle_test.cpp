// PCX run-length decoding, including coded data that runs out, runs that
// would go past the end of the output, and decoding in pieces.
#include "loaders.h"
#include "pcx_rle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Checks unpack_pcx_rle and PcxRle against expected bytes. A table of short inputs written by hand
// covers the edge cases, each with its own expected output. For longer data, mixed_coded makes the
// input and byte_by_byte decodes it in the plainest way, and both the one-call decoder and the
// piecewise one must agree with that answer.
struct RleCase {
    const char *what;
    std::vector<uint8_t> coded;
    // Bytes of output asked for, which may be more or fewer than the coded data yields; want has
    // this same length.
    size_t count;
    std::vector<uint8_t> want;
};

TEST(UnpackPcxRle, DecodesRunsAndLiterals) {
    // The longest run one byte can state: 0xFF & 0x3F is 63.
    const std::vector<uint8_t> sixty_three_sevens(63, 7);
    std::vector<uint8_t> run_then_literal = sixty_three_sevens;
    run_then_literal.push_back(0x42);
    const RleCase cases[] = {
        {"literal below 0xC0", {0xBF, 0x00, 0x01}, 3, {0xBF, 0x00, 0x01}},
        {"0xC0 is a run of none", {0xC0, 0x05, 0x09}, 1, {0x09}},
        {"0xFF runs 63 times", {0xFF, 0x07, 0x42}, 64, run_then_literal},
        {"0xC1 quotes a high byte", {0xC1, 0xC8}, 1, {0xC8}},
        {"run cut at the end", {0x01, 0xC5, 0x09}, 3, {0x01, 0x09, 0x09}},
        {"coded data runs out", {0xC2, 0x03}, 5, {0x03, 0x03, 0x00, 0x00, 0x00}},
        {"run byte without a value", {0x04, 0xC3}, 4, {0x04, 0x00, 0x00, 0x00}},
        {"no coded data at all", {}, 2, {0x00, 0x00}},
    };
    for (const RleCase &c : cases) {
        // The bytes after the output stand for memory that is not the decoder's.
        std::vector<uint8_t> buffer(c.count + 8, 0xEE);
        // Only the first count bytes are handed over. In "run cut at the end" 0xC5 asks for five
        // bytes of 0x09 where two fit, and the other three must not reach the 0xEE bytes.
        zal::loaders::unpack_pcx_rle(c.coded, std::span(buffer).first(c.count));
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<long>(c.count)), c.want) << c.what;
        EXPECT_EQ(std::count(buffer.begin() + static_cast<long>(c.count), buffer.end(), 0xEE), 8) << c.what;
    }
}

// Coded data with literals, high bytes, runs of every length (0 too) and a
// run byte at its very end, and its decode one byte at a time.
std::vector<uint8_t> mixed_coded() {
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(11);
    std::vector<uint8_t> coded(6000);
    // About two bytes in three fall below 0xC0; the others are 0xC0 to 0xFF, which state runs of 0
    // to 63. A high byte that follows a run byte is taken as that run's value.
    for (uint8_t &b : coded) b = static_cast<uint8_t>(random() % 3 ? random() % 0xC0 : 0xC0 + random() % 64);
    coded.back() = 0xC9;
    return coded;
}

// Past the end of coded each read gives 0, which is itself a literal, so the loop still ends:
// {0xC2, 0x03} with a count of 5 gives 3, 3, 0, 0, 0.
std::vector<uint8_t> byte_by_byte(const std::vector<uint8_t> &coded, size_t count) {
    std::vector<uint8_t> out;
    for (size_t i = 0; out.size() < count;) {
        const uint8_t b = i < coded.size() ? coded[i++] : 0;
        if (b < 0xC0) {
            out.push_back(b);
            continue;
        }
        const uint8_t v = i < coded.size() ? coded[i++] : 0;
        // A run is cut to the room left, so out never grows past count. A run of none adds nothing
        // but still uses up its value byte.
        out.insert(out.end(), std::min<size_t>(b & 0x3F, count - out.size()), v);
    }
    return out;
}

TEST(UnpackPcxRle, LongDataDecodesAsByteByByte) {
    const std::vector<uint8_t> coded = mixed_coded();
    for (size_t count : {size_t{100}, size_t{9000}, size_t{20000}}) {
        std::vector<uint8_t> out(count);
        zal::loaders::unpack_pcx_rle(coded, out);
        EXPECT_EQ(out, byte_by_byte(coded, count)) << count << " bytes";
    }
}

TEST(PcxRle, PiecesOfCodedDataAndOutputGiveTheSameBytes) {
    const std::vector<uint8_t> coded = mixed_coded();
    const size_t count = 20000;  // more than the coded data holds
    const std::vector<uint8_t> want = byte_by_byte(coded, count);
    // Blocks of 1 part every run byte from its value, and rows of 1 cut runs at each byte, so rle
    // has to carry a begun run from one call to the next. Rows of 64 and 65 are just longer than
    // the longest run.
    for (size_t block : {size_t{1}, size_t{2}, size_t{63}, size_t{4096}})
        for (size_t row : {size_t{1}, size_t{64}, size_t{65}, size_t{1000}}) {
            zal::loaders::PcxRle rle;
            std::vector<uint8_t> out(count);
            size_t fed = 0;
            // Kept outside the row loop, because a block may still hold coded bytes when a row is
            // full. The loop relies on decode to shorten it by what was used.
            std::span<const uint8_t> left;
            for (size_t at = 0; at < count;) {
                const auto piece = std::span(out).subspan(at, std::min(row, count - at));
                size_t done = 0;
                while (done < piece.size()) {
                    if (left.empty() && fed == coded.size()) {
                        rle.finish_with_zeros(piece.subspan(done));
                        break;
                    }
                    if (left.empty()) {
                        left = std::span(coded).subspan(fed, std::min(block, coded.size() - fed));
                        fed += left.size();
                    }
                    // A call may fill less than was asked for when the block runs out, so the
                    // count returned is added up until the row is full.
                    done += rle.decode(left, piece.subspan(done));
                }
                at += piece.size();
            }
            EXPECT_EQ(out, want) << "blocks of " << block << ", rows of " << row;
        }
}

}  // namespace
