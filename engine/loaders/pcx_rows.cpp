// Block reads of PCX coded data feeding the run-length decoder.
#include "pcx_rows.h"

namespace zal::loaders {

namespace {

constexpr int coded_data_offset = 128;

// Runs inside the initialiser list, so the seek happens before in_ is constructed on the stream.
IFILE *at_coded_data(IFILE *stream) {
    iseek(stream, coded_data_offset, 0);
    return stream;
}

}  // namespace

PcxRows::PcxRows(IFILE *stream, std::span<uint8_t> block) : in_(at_coded_data(stream), block) {}

void PcxRows::next(std::span<uint8_t> row) {
    while (!row.empty()) {
        std::span<const uint8_t> coded = in_.available();
        if (coded.empty()) return rle_.finish_with_zeros(row);
        const size_t before = coded.size();
        row = row.subspan(rle_.decode(coded, row));
        // decode has cut the bytes it used off the front of coded: 100 before and 40 after means
        // 60 used.
        in_.use(before - coded.size());
    }
}

}  // namespace zal::loaders
