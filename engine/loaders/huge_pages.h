// A hint that a large block just allocated will be written whole at once,
// so the system may back it with huge pages: far fewer page faults.
#pragma once

#include <cstddef>

namespace zal::loaders {

void prefer_huge_pages(void *block, size_t size);

}  // namespace zal::loaders
