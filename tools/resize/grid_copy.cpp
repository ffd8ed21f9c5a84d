// The grid copy, as a run of pieces in the new file's order: zero cells and
// ranges of the old file. Adjacent ranges merge, so a window of whole old
// rows becomes a single piece.
#include "grid_copy.h"

#include "file_window.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace resize {

namespace {

constexpr int64_t kernel_copy_from = int64_t{64} << 10;
constexpr int64_t hole_from = int64_t{1} << 20;  // zeros left as a hole in the file
constexpr size_t pieces_at_once = 1024;          // pieces a write takes (IOV_MAX)

// What the zero pieces of a write point to.
constexpr size_t zero_block_size = size_t{64} << 10;
const std::array<std::byte, zero_block_size> zero_block{};

// The new file's cells: zeros and old-file ranges gathered as the pieces of
// one write, the old cells seen in a mapping of the old file, so that the
// kernel copies each byte once; long ranges are copied by the kernel from
// file to file instead.
class CellWriter {
public:
    CellWriter(const OldLayer &from, SafeOutput &out) : from_(from), out_(out), old_(from.file) {
        pieces_.reserve(pieces_at_once);
    }

    void zeros(int64_t count) {
        if (count == 0) return;  // rows without a border stay one range
        flush_range();
        if (count < hole_from) return add_zeros(count);
        flush();
        out_.skip(count);
    }

    // Bytes at that position of the old layer's cells.
    void cells(int64_t position, int64_t count) {
        if (range_count_ > 0 && range_at_ + range_count_ == position) {
            range_count_ += count;
            return;
        }
        flush_range();
        range_at_ = position;
        range_count_ = count;
    }

    void finish() {
        flush_range();
        flush();
    }

private:
    void add(const std::byte *bytes, size_t size) {
        if (pieces_.size() == pieces_at_once) flush();
        pieces_.push_back({const_cast<std::byte *>(bytes), size});
    }

    void add_zeros(int64_t count) {
        while (count > 0) {
            const bool extend = !pieces_.empty() && pieces_.back().iov_base == zero_block.data() &&
                                pieces_.back().iov_len < zero_block_size;
            const size_t room = extend ? zero_block_size - pieces_.back().iov_len : zero_block_size;
            const auto n = static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(room)));
            if (extend)
                pieces_.back().iov_len += n;
            else
                add(zero_block.data(), n);
            count -= static_cast<int64_t>(n);
        }
    }

    void flush() {
        out_.write(pieces_, from_.file);
        pieces_.clear();
    }

    void flush_range() {
        const int64_t at = from_.cells_at + range_at_;
        const int64_t count = std::exchange(range_count_, 0);
        // Cells past the end of the old file read as 0.
        const int64_t held = std::clamp<int64_t>(from_.file.length() - at, 0, count);
        if (count >= kernel_copy_from) {
            flush();
            add_zeros(count - out_.copy(from_.file, at, count));
            return;
        }
        if (held > 0) {
            const auto size = static_cast<size_t>(held);
            if (old_.moves(at, size)) flush();  // the pieces in the old window go first
            if (const auto bytes = old_.view(at, size)) {
                add(bytes->data(), size);
            } else {
                flush();
                out_.copy(from_.file, at, held);
            }
        }
        add_zeros(count - held);
    }

    const OldLayer &from_;
    SafeOutput &out_;
    std::vector<iovec> pieces_;
    int64_t range_at_ = 0, range_count_ = 0;  // the range not yet placed
    FileWindow old_;                          // the old cells, taken in file order
};

}  // namespace

void copy_grid(const OldLayer &from, MapSize to_size, Offsets at, SafeOutput &out) {
    const int64_t x_begin = std::clamp<int64_t>(-int64_t{at.x}, 0, to_size.width);
    const int64_t x_end = std::clamp<int64_t>(int64_t{from.size.width} - at.x, x_begin, to_size.width);
    const int64_t y_begin = std::clamp<int64_t>(-int64_t{at.y}, 0, to_size.height);
    const int64_t y_end = std::clamp<int64_t>(int64_t{from.size.height} - at.y, y_begin, to_size.height);
    const int64_t cell = from.cell_bytes;
    CellWriter writer(from, out);
    writer.zeros(y_begin * to_size.width * cell);
    for (int64_t y = y_begin; y < y_end && x_begin < x_end; ++y) {
        writer.zeros(x_begin * cell);
        writer.cells(((y + at.y) * from.size.width + x_begin + at.x) * cell, (x_end - x_begin) * cell);
        writer.zeros((to_size.width - x_end) * cell);
    }
    const int64_t rows_done = x_begin < x_end ? y_end : y_begin;
    writer.zeros((to_size.height - rows_done) * to_size.width * cell);
    writer.finish();
}

}  // namespace resize
