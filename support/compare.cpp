// Case-insensitive comparison, plain and with a '*' wildcard.
#include <duvazav.h>

#include <cctype>

namespace {

int compare(const char *a, const char *b, bool star_matches) {
    // Null never compares equal, not even to another null.
    if (!a || !b) return 666;
    for (;; ++a, ++b) {
        const int ca = static_cast<unsigned char>(*a);
        const int cb = static_cast<unsigned char>(*b);
        if (ca != cb) {
            const int la = std::tolower(ca), lb = std::tolower(cb);
            if (la != lb) {
                // A star on either side ends the comparison as a match, whatever follows it:
                // "ab*d" matches "abxyz". It counts only where the two texts first differ.
                if (star_matches && (ca == '*' || cb == '*')) return 0;
                return la - lb;
            }
        }
        if (ca == 0) return 0;
    }
}

}  // namespace

extern "C" {

int istricmp(const char *a, const char *b) { return compare(a, b, false); }

int istricmp_fuzzy(const char *a, const char *b) { return compare(a, b, true); }

}  // extern "C"
