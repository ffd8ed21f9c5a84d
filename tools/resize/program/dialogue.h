// The console dialogue of resize: the base name of its argument, the new
// size with its confirmation, the offsets and the new base name. End of
// input at any prompt, and a base name too long, end the run before anything
// is written.
#pragma once

#include "console_input.h"

#include <resize/map_size.h>

#include <string>

namespace resize {

// The argument without a final ".map" in any letter case; when the argument
// has a dot, says which base it stands for.
std::string input_base_name(const char *argument);

// Asks until a usable size is confirmed with "y" or "Y"; starts from the old
// size, which a width or height that isn't a number keeps.
MapSize ask_size(ConsoleInput &in, MapSize old);

// Asks for each offset until a number is given.
Offsets ask_offsets(ConsoleInput &in);

// One word; refuses a base too long for the extensions.
std::string ask_output_base(ConsoleInput &in);

}  // namespace resize
