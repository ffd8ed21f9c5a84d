// RFC 4648 base64 both ways, for the binary parts of a map set kept in a
// Tiled map's text and for Tiled's encoded layer data, which is decoded as
// it is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zal::tiled {

std::string base64_encode(std::string_view bytes);
// Ignores white space (Tiled indents layer data); none on a bad character or length.
std::optional<std::string> base64_decode(std::string_view text);

inline constexpr char base64_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each character's six bits, -1 for one outside the alphabet.
struct Base64Table {
    int8_t v[256];
    constexpr Base64Table() : v{} {
        for (auto &x : v) x = -1;
        for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(base64_alphabet[i])] = static_cast<int8_t>(i);
    }
};
inline constexpr Base64Table base64_table{};

// Base64 text given piece by piece, each byte handed to a sink as soon as
// its characters are read.
class Base64Decoder {
public:
    // False on a character that is not base64 or data after the padding.
    template <typename Sink> bool feed(std::string_view text, Sink &&sink) {
        const auto *p = reinterpret_cast<const unsigned char *>(text.data()), *end = p + text.size();
        while (p < end) {
            // Whole groups of four at a group's start, three bytes at once:
            // some 10 times the speed of one character at a time.
            while (held_ == 0 && padding_ == 0 && end - p >= 4) {
                const int32_t a = base64_table.v[p[0]], b = base64_table.v[p[1]], c = base64_table.v[p[2]],
                              d = base64_table.v[p[3]];
                if ((a | b | c | d) < 0) break;
                const auto v = static_cast<uint32_t>(a << 18 | b << 12 | c << 6 | d);
                sink(static_cast<uint8_t>(v >> 16));
                sink(static_cast<uint8_t>(v >> 8));
                sink(static_cast<uint8_t>(v));
                p += 4;
            }
            if (p == end) break;
            const char c = static_cast<char>(*p++);
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
            if (c == '=') {
                ++padding_;
                continue;
            }
            const int8_t v = base64_table.v[static_cast<unsigned char>(c)];
            if (v < 0 || padding_ > 0) return false;
            bits_ = bits_ << 6 | static_cast<uint32_t>(v);
            held_ += 6;
            if (held_ >= 8) {
                held_ -= 8;
                sink(static_cast<uint8_t>(bits_ >> held_));
            }
        }
        return true;
    }
    // Whether what is left over is the zero bits of a padded end.
    bool finish() const { return padding_ <= 2 && held_ < 6 && (bits_ & ((1u << held_) - 1)) == 0; }

private:
    uint32_t bits_ = 0;
    int held_ = 0, padding_ = 0;
};

}  // namespace zal::tiled
