// Escaping, UTF-8 test, base64, XML entities and percent-encoding for the
// reports and the written maps and pages.
#include "text_forms.h"

#include "base64.h"
#include "utf8.h"

#include <cstdint>

namespace zal {

namespace {

// Turns names, paths and text into forms that reports and written files can carry. Each function
// makes one pass over the bytes and keeps no state; the two UTF-8 functions rest on
// sequence_length, and the escapes for lines and URIs share these upper-case digits.
constexpr char hex_digits[] = "0123456789ABCDEF";

void append_hex(std::string &out, unsigned char byte) {
    out += hex_digits[byte >> 4];
    out += hex_digits[byte & 15];
}

}  // namespace

// A backslash passes unchanged, so the result is for reading and cannot always be turned back into
// the original.
std::string one_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            // An escape byte, 0x1b, becomes \x1B. Bytes from 0x80 up are not control bytes here,
            // so UTF-8 names stay readable.
            out += "\\x";
            append_hex(out, byte);
        } else {
            out += c;
        }
    }
    return out;
}

bool is_utf8(std::string_view text) {
    // The condition sets length before the step uses it, and a 0 returns at once, so the loop
    // always advances. Empty text counts as UTF-8.
    for (std::size_t i = 0, length; i < text.size(); i += length)
        if ((length = sequence_length(text.substr(i))) == 0) return false;
    return true;
}

std::string utf8_lossy(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequence_length(text.substr(i));
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Skips one byte only, so a good character right after a bad byte survives: 'a', 0xFF,
            // 'b' gives a, U+FFFD, b.
            ++i;
        } else {
            out += text.substr(i, length);
            i += length;
        }
    }
    return out;
}

std::string base64(std::string_view bytes) { return tiled::base64_encode(bytes); }

void append_xml_escaped(std::string &out, std::string_view text) {
    // The runs between the characters escaped go in whole: most values are
    // numbers and base64.
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char *entity = nullptr;
        switch (text[i]) {
            case '&': entity = "&amp;"; break;
            case '<': entity = "&lt;"; break;
            case '>': entity = "&gt;"; break;
            case '"': entity = "&quot;"; break;
            // Continues the for loop, leaving the run open.
            default: continue;
        }
        // For "a<b" this appends "a" and then the entity, and run moves to 2; the append after the
        // loop adds "b".
        out.append(text, run, i - run);
        out += entity;
        run = i + 1;
    }
    out.append(text, run);
}

std::string path_uri(std::string_view path) {
    std::string out = path.starts_with('/') ? "file://" : "";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (unreserved) {
            out += c;
        } else {
            // A '%' in the path is encoded too, as %25, so it is not read as an escape.
            out += '%';
            append_hex(out, byte);
        }
    }
    return out;
}

}  // namespace zal
