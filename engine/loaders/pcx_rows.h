// The decoded rows of a PCX file, made from its coded data (byte 128 to the
// end of the file) as it is read a block at a time.
#pragma once

#include "block_input.h"
#include "pcx_rle.h"

#include <duvazav.h>

#include <cstdint>
#include <span>

namespace zal::loaders {

class PcxRows {
public:
    // Reads through block, which the caller owns; moves the stream to the
    // start of the coded data.
    PcxRows(IFILE *stream, std::span<uint8_t> block);

    // The next row.size() decoded bytes; past the coded data they are as if
    // it went on with zeros.
    void next(std::span<uint8_t> row);

private:
    BlockInput in_;
    PcxRle rle_;
};

}  // namespace zal::loaders
