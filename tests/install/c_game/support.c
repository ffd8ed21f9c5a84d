/* A C game source using the support library. */
#include <duvazav.h>

void osko_userexitfunction(void) {}

int main(void) {
    char *block = M_get(4, 1);
    int ok = block[4] == 0 && istricmp("MAP", "map") == 0;
    M_free(block);
    puts(ok ? "ok" : "wrong");
    return ok ? 0 : 1;
}
