// The two hooks the engine modules expect from their host program; the
// resizer needs neither.
#include <zal_records.h>

extern "C" {

// Called by a panic before it reports.
void osko_userexitfunction(void) {}

// Nothing in the resizer refers to objects by id.
OBJECT *find_id(int32_t) { return nullptr; }

}  // extern "C"
