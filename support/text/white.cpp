// isxspace: the public form of the white-byte test.
#include "white.h"

#include <duvazav.h>

extern "C" int isxspace(int c) { return duvazav_text::is_white(static_cast<char>(c & 0xFF)); }
