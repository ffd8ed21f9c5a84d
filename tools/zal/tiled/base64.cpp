// RFC 4648 base64, with padding.
#include "base64.h"

namespace zal::tiled {

// Encodes bytes to base64 and decodes it again. The encoder sizes its output exactly and fills it
// three bytes to four characters, padding a rest of one or two; the decoder runs the header's
// Base64Decoder into a buffer of sufficient size and then trims it.
std::string base64_encode(std::string_view bytes) {
    const char *const alphabet = base64_alphabet;
    // Written in place: a character appended at a time costs more than the encoding.
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    char *o = out.data();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, o += 4) {
        // "Man" becomes one 24-bit number whose four six-bit parts give "TWFu".
        const uint32_t v = uint32_t{in[i]} << 16 | uint32_t{in[i + 1]} << 8 | in[i + 2];
        o[0] = alphabet[v >> 18];
        o[1] = alphabet[(v >> 12) & 63];
        o[2] = alphabet[(v >> 6) & 63];
        o[3] = alphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: "M" gives "TQ==" and "Ma" gives "TWE=".
        uint32_t v = uint32_t{in[i]} << 16;
        if (rest == 2) v |= uint32_t{in[i + 1]} << 8;
        o[0] = alphabet[(v >> 18) & 63];
        o[1] = alphabet[(v >> 12) & 63];
        o[2] = rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        o[3] = '=';
    }
    return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
    // An upper bound, so the sink can write unchecked: 7 characters give at most 5 bytes, and 6
    // are held.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    auto *o = reinterpret_cast<uint8_t *>(out.data());
    Base64Decoder decoder;
    if (!decoder.feed(text, [&](uint8_t b) { *o++ = b; }) || !decoder.finish()) return std::nullopt;
    out.resize(static_cast<size_t>(o - reinterpret_cast<uint8_t *>(out.data())));
    return out;
}

}  // namespace zal::tiled
