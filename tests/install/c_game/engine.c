/* A C game source using the engine modules. */
#include <zal.h>

void osko_userexitfunction(void) {}
OBJECT *find_id(int32_t owner_id) {
    (void)owner_id;
    return NULL;
}

int main(void) {
    /* A name without an image extension gives no bitmap and touches nothing. */
    int ok = iload_bitmap("notes.txt") == NULL && zal_bpp == 0 && zal_map_signature[38] == 0x1A;
    puts(ok ? "ok" : "wrong");
    return ok ? 0 : 1;
}
