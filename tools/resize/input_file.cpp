// The signature check of the .map, .mz2 and .mz3 files.
#include "input_file.h"

#include "stop.h"

#include <zal_maps.h>

#include <cstring>

void check_signature(IFILE *stream, const unsigned char *signature, const std::string &name) {
    unsigned char found[ZAL_SIGNATURE_SIZE];
    if (iread(found, sizeof found, stream) != sizeof found || std::memcmp(found, signature, sizeof found) != 0)
        stop("Unknown file format in map file '%s'\n", name.c_str());
}
