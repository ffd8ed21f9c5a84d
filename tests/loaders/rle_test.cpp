// PCX run-length decoding, including coded data that runs out and runs that
// would go past the end of the output.
#include "loaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct RleCase {
    const char *what;
    std::vector<uint8_t> coded;
    size_t count;
    std::vector<uint8_t> want;
};

TEST(UnpackPcxRle, DecodesRunsAndLiterals) {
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
        zal::loaders::unpack_pcx_rle(c.coded, std::span(buffer).first(c.count));
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<long>(c.count)), c.want) << c.what;
        EXPECT_EQ(std::count(buffer.begin() + static_cast<long>(c.count), buffer.end(), 0xEE), 8) << c.what;
    }
}

}  // namespace
