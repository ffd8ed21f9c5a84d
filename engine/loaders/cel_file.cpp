// Reading a CEL file into memory and taking its header.
#include "cel_file.h"

#include "huge_pages.h"
#include "sizes.h"

namespace zal::loaders {

CelFile read_cel(const char *name) {
    CelFile cel;
    {
        Stream stream = open_stream(name);
        const int length = ifilelength(stream.get());
        cel.image.reset(static_cast<uint8_t *>(M_get(1, length)));
        cel.length = static_cast<size_t>(length);
        prefer_huge_pages(cel.image.get(), cel.length);
        iread(cel.image.get(), length, stream.get());
    }
    const ByteCursor bytes = cel.bytes();
    if (bytes.at(0) != 0x19 || bytes.at(1) != 0x91) osko_panic("CEL header invalid for image", name);
    cel.width = bytes.at(2) + 256 * bytes.at(3);
    cel.height = bytes.at(4) + 256 * bytes.at(5);
    check_pixels("CEL", cel.width, cel.height, name);
    return cel;
}

}  // namespace zal::loaders
