// Huge pages for the loaders' large results, where the system has them.
#include "huge_pages.h"

#include <cstdint>

#include <sys/mman.h>

namespace zal::loaders {

void prefer_huge_pages(void *block, size_t size) {
#ifdef MADV_HUGEPAGE
    // Only the whole huge pages inside the block; a hint that fails is no
    // error, the memory works the same.
    constexpr uintptr_t huge = uintptr_t{2} << 20;
    const auto start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = (start + huge - 1) & ~(huge - 1);
    const uintptr_t last = (start + size) & ~(huge - 1);
    if (last > first) madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    (void)block;
    (void)size;
#endif
}

}  // namespace zal::loaders
