// Base64 both ways: encoding every length of tail, and decoding with white
// space, padding and bad characters at every place of a group of four,
// whole and fed in pieces that split the groups anywhere.
#include "base64.h"
#include "tiled_run.h"

namespace {

namespace tiled = zal::tiled;

TEST(TiledBase64, EncodesAsTheReferenceAndDecodesBack) {
    std::string bytes;
    for (int n = 0; n < 40; ++n) {
        const std::string text = tiled::base64_encode(bytes);
        EXPECT_EQ(text, tiled_test::base64(bytes)) << n << " bytes";
        EXPECT_EQ(tiled::base64_decode(text), bytes) << n << " bytes";
        bytes += static_cast<char>(n * 37 + 200);
    }
}

std::optional<std::string> decoded_in_pieces(const std::string &text, size_t piece) {
    tiled::Base64Decoder decoder;
    std::string out;
    for (size_t i = 0; i < text.size(); i += piece)
        if (!decoder.feed(std::string_view(text).substr(i, piece), [&](uint8_t b) { out += static_cast<char>(b); }))
            return std::nullopt;
    if (!decoder.finish()) return std::nullopt;
    return out;
}

TEST(TiledBase64, DecodesAroundSpacesAndPaddingAndRefusesTheRest) {
    const struct {
        const char *text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"", ""},
        {"TWFueSBoYW5kcw==", "Many hands"},
        {"TWFueSBoYW5kcyE=", "Many hands!"},
        {"TWFueSBoYW5kcyEh", "Many hands!!"},
        {" T\nWFu\r\neSBo\tYW5k cw= =\n", "Many hands"},  // spaces in and between groups
        {"TWFu eSBo", "Many h"},
        {"TWF ueSBo", "Many h"},
        {"\n\n\n\nTWFueSBo", "Many h"},
        {"TWFueS#o", std::nullopt},  // a bad character in a group read whole
        {"TWFu#SBo", std::nullopt},
        {"TWFueSBoY", std::nullopt},  // a character short of a byte
        {"TWE=TWFu", std::nullopt},   // data after the padding
        {"TWE=\nTWFu", std::nullopt},
        {"TWF=", std::nullopt},  // padding over bits that are not zero
        {"TQ===", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tiled::base64_decode(c.text), c.bytes);
        for (size_t piece = 1; piece <= 9; ++piece) EXPECT_EQ(decoded_in_pieces(c.text, piece), c.bytes) << piece;
    }
}

}  // namespace
