// Base names of the old and the new map and the names of their four files.
#pragma once

#include <string>

// The argument without a final ".map" in any letter case; when the argument
// has a dot, says which base it stands for. Refuses an overlong base.
std::string input_base_name(const char *argument);

// Ends the run when a base name leaves no room for the extensions.
void check_base_length(const std::string &base);

// True when writing any of the outputs would replace one of the inputs: the
// same file under the same or another name.
bool outputs_replace_inputs(const std::string &input_base, const std::string &output_base);
