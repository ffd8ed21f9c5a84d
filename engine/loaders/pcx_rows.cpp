// Block reads of PCX coded data feeding the run-length decoder.
#include "pcx_rows.h"

namespace zal::loaders {

namespace {

constexpr int coded_data_offset = 128;

BoundedStream coded_data(IFILE *stream) {
    iseek(stream, coded_data_offset, 0);
    return BoundedStream(stream);
}

}  // namespace

PcxRows::PcxRows(IFILE *stream, std::span<uint8_t> block) : in_(coded_data(stream)), block_(block) {}

void PcxRows::next(std::span<uint8_t> row) {
    while (!row.empty()) {
        if (coded_.empty()) {
            if (in_.at_end()) return rle_.finish_with_zeros(row);
            coded_ = block_.first(in_.read(block_));
            if (coded_.empty()) return rle_.finish_with_zeros(row);
        }
        row = row.subspan(rle_.decode(coded_, row));
    }
}

}  // namespace zal::loaders
