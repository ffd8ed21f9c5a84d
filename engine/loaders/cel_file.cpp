// Opening a CEL file and taking its header.
#include "cel_file.h"

#include "sizes.h"

#include <algorithm>

namespace zal::loaders {

namespace {

// Opens a CEL file, sizes its buffer to the file or 256 KB, whichever is less, and checks the
// header before any row is read.
constexpr int block_size = 256 * 1024;

int block_length(IFILE *stream) { return std::min(ifilelength(stream), block_size); }

}  // namespace

CelFile::CelFile(const char *name)
    : stream_(open_stream(name)), block_(static_cast<uint8_t *>(M_get(1, block_length(stream_.get())))),
      in_(stream_.get(), {block_.get(), static_cast<size_t>(block_length(stream_.get()))}) {
    // Leaves in_ at the first pixel byte, where next_row goes on.
    in_.read(header);
    if (header[0] != 0x19 || header[1] != 0x91) osko_panic("CEL header invalid for image", name);
    // Low byte first: 0x80 0x02 gives 128 + 512 = 640.
    width = header[2] + 256 * header[3];
    height = header[4] + 256 * header[5];
    check_pixels("CEL", width, height, name);
}

}  // namespace zal::loaders
