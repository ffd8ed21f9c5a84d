// The hooks the engine modules expect from their host program.
#include <zal_records.h>

extern "C" {

void osko_userexitfunction(void) {}

OBJECT *find_id(int32_t) { return nullptr; }

}  // extern "C"
