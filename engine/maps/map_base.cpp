// The base name of a map set in a name given for it: a final ".map" in any
// letter case is dropped, as the resizer has always done with its argument.
#include <zal_maps.h>

#include <cstring>

extern "C" size_t zal_map_base_length(const char *name) {
    const char *dot = std::strrchr(name, '.');
    if (dot != nullptr && istricmp(dot + 1, "map") == 0) return static_cast<size_t>(dot - name);
    return std::strlen(name);
}
