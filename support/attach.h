// Attached files: named byte ranges inside host files (internal interface).
#pragma once

#include <cstdint>

struct ATTACHED_FILE {
    const char *name;  // logical name, the caller's text
    int32_t offset;    // start of the range inside the host file
    int32_t length;    // length of the range
    const char *host;  // the physical file, the caller's text
};

// The registered entry of that name (letter case ignored), or null.
const ATTACHED_FILE *attach_find(const char *name);
