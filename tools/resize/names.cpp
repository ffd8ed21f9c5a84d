// Base names of the old and the new map and the names of their four files.
#include <resize/names.h>

#include <zal_maps.h>

namespace resize {

bool base_length_fits(const std::string &base) { return base.size() <= max_base_length; }

bool names_a_set(const std::string &base) {
    const std::string last = base.substr(base.rfind('/') + 1);
    return !last.empty() && last != "." && last != "..";
}

std::string without_map_extension(const std::string &name) { return name.substr(0, zal_map_base_length(name.c_str())); }

}  // namespace resize
