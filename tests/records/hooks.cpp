// The host hooks that the engine modules expect from their program.
#include "hooks.h"

std::vector<OBJECT *> known_objects;
int find_id_calls = 0;

extern "C" void osko_userexitfunction(void) {}

extern "C" OBJECT *find_id(int32_t owner_id) {
    ++find_id_calls;
    for (OBJECT *object : known_objects)
        if (object->object_id == owner_id) return object;
    return nullptr;
}
