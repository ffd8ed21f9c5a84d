// Base names of the old and the new map and the names of their four files.
#include "names.h"

#include "stop.h"

#include <duvazav.h>

#include <sys/stat.h>

#include <cstdio>

namespace {

// A file name holds 255 characters, and the extensions take four.
constexpr size_t max_base_length = 251;

constexpr const char *extensions[] = {".map", ".mz1", ".mz2", ".mz3"};

bool same_file(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

void check_base_length(const std::string &base) {
    if (base.size() > max_base_length) stop("The base name is longer than %zu characters.\n", max_base_length);
}

std::string input_base_name(const char *argument) {
    std::string base = argument;
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos && istricmp(base.c_str() + dot + 1, "map") == 0) base.resize(dot);
    check_base_length(base);
    if (dot != std::string::npos) std::printf("Filename base is '%s'\n\n", base.c_str());
    return base;
}

bool outputs_replace_inputs(const std::string &input_base, const std::string &output_base) {
    for (const char *out : extensions) {
        struct stat output;
        if (stat((output_base + out).c_str(), &output) != 0) continue;
        for (const char *in : extensions) {
            struct stat input;
            if (stat((input_base + in).c_str(), &input) == 0 && same_file(input, output)) return true;
        }
    }
    return false;
}
