// Checked allocation: zero-filled blocks with one spare element; every
// failure is fatal, so callers never test the result.
#include <duvazav.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void M_panic(const char *message, long long number) {
    char detail[32];
    std::snprintf(detail, sizeof detail, "%lld bytes", number);
    osko_panic(message, detail);
}

}  // namespace

extern "C" {

void *M_get(int quantity, int size) {
    if (quantity <= 0) M_panic("M_get() - Silly quantity requested: ", quantity);
    if (size <= 0) M_panic("M_get() - Silly amount requested: ", size);
    // (quantity + 1) * size fits in 64 bits for any two ints, so the figure
    // in the panic is the true one and calloc never sees a wrapped size.
    const long long bytes = (static_cast<long long>(quantity) + 1) * size;
    void *block = std::calloc(static_cast<size_t>(quantity) + 1, static_cast<size_t>(size));
    if (!block) M_panic("M_get() - Out of memory requesting: ", bytes);
    return block;
}

void M_free(void *block) {
    if (!block) osko_panic("Attempting to free a NULL pointer", nullptr);
    std::free(block);
}

void *M_get_log(int quantity, int size, int line, const char *file) {
    void *block = M_get(quantity, size);
    ilog_quiet("Alloc %lld [%llx] at line %d in %s\n", static_cast<long long>(quantity) * size,
               static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(block)), line, file);
    return block;
}

void M_free_log(void *block, int line, const char *file) {
    ilog_quiet("Free [%llx] at line %d in %s\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(block)),
               line, file);
    M_free(block);
}

void M_init(void) { std::remove("fortify.out"); }

void M_term(void) {}

int M_chk(void) { return 1; }

}  // extern "C"
