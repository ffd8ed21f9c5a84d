// Numbers in text: reading a decimal number, testing for one, and writing
// one in radix 10 or 16.
#include <duvazav.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t itoa_buffer = 12;  // "-2147483648" and its terminator

}  // namespace

extern "C" {

int strgetnumber(const char *s) {
    if (!s) return 0;
    const long value = std::strtol(s, nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

int strisnumber(const char *s) {
    if (!s) return 0;
    return s[std::strspn(s, "0123456789+-")] == '\0';
}

char *itoa(int value, char *buffer, int radix) {
    switch (radix) {
        case 10: std::snprintf(buffer, itoa_buffer, "%d", value); break;
        case 16: std::snprintf(buffer, itoa_buffer, "%x", static_cast<unsigned>(value)); break;
        default: std::snprintf(buffer, itoa_buffer, "%d", radix); osko_panic("itoa() - unsupported radix", buffer);
    }
    return buffer;
}

}  // extern "C"
