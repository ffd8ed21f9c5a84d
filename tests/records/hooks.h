// The host hooks of the record tests: find_id answers from a table of known
// objects and counts its calls.
#pragma once

#include <zal_records.h>

#include <vector>

extern std::vector<OBJECT *> known_objects;
extern int find_id_calls;
