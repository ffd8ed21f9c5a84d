// A C++ game source using the support library and the engine modules.
#include <zal.h>

#include <cstdio>

extern "C" void osko_userexitfunction(void) {}
extern "C" OBJECT *find_id(int32_t) { return nullptr; }

int main() {
    auto *block = static_cast<char *>(M_get(4, 1));
    const bool ok =
        block[4] == 0 && istricmp_fuzzy("data*", "DATA/TILES.PCX") == 0 && iload_bitmap("notes.txt") == nullptr;
    M_free(block);
    std::puts(ok ? "ok" : "wrong");
    return ok ? 0 : 1;
}
