// Base names of the old and the new map and the names of their four files.
#include "names.h"

#include "stop.h"

#include <zal_maps.h>

#include <cstdio>

namespace resize {

namespace {

// A file name holds 255 characters, and the extensions take four.
constexpr size_t max_base_length = 251;

}  // namespace

bool base_length_fits(const std::string &base) { return base.size() <= max_base_length; }

void check_base_length(const std::string &base) {
    if (!base_length_fits(base)) stop("The base name is longer than %zu characters.\n", max_base_length);
}

bool names_a_set(const std::string &base) {
    const std::string last = base.substr(base.rfind('/') + 1);
    return !last.empty() && last != "." && last != "..";
}

std::string without_map_extension(const std::string &name) { return name.substr(0, zal_map_base_length(name.c_str())); }

std::string input_base_name(const char *argument) {
    const std::string base = without_map_extension(argument);
    check_base_length(base);
    if (std::string(argument).find('.') != std::string::npos) std::printf("Filename base is '%s'\n\n", base.c_str());
    return base;
}

}  // namespace resize
