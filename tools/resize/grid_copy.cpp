// The grid copy, as a run of pieces in the new file's order: zero cells and
// ranges of the old file. Adjacent ranges merge, so a window of whole old
// rows becomes a single piece.
#include "grid_copy.h"

#include "file_window.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

constexpr size_t buffer_size = size_t{256} << 10;  // stays in the cache
constexpr int64_t kernel_copy_from = int64_t{64} << 10;
constexpr int64_t hole_from = int64_t{1} << 20;  // zeros left as a hole in the file

// The new file's cells: zeros and old-file ranges gathered in a buffer and
// written in large blocks; long ranges are copied by the kernel instead.
class CellWriter {
public:
    CellWriter(const OldLayer &from, SafeOutput &out) : from_(from), out_(out), old_(from.file) {
        buffer_.reserve(buffer_size);
    }

    void zeros(int64_t count) {
        if (count == 0) return;  // rows without a border stay one range
        flush_range();
        if (count < hole_from) return fill_zeros(count);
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
    // Appends count bytes in pieces that fit the buffer; fill(n) adds n.
    template <typename Fill> void append(int64_t count, Fill fill) {
        while (count > 0) {
            if (buffer_.size() == buffer_size) flush();
            const auto n = static_cast<size_t>(std::min<int64_t>(count, buffer_size - buffer_.size()));
            fill(n);
            count -= static_cast<int64_t>(n);
        }
    }

    void flush() {
        out_.write(buffer_);
        buffer_.clear();
    }

    void flush_range() {
        const int64_t at = from_.cells_at + range_at_;
        int64_t count = std::exchange(range_count_, 0);
        if (count >= kernel_copy_from) {
            flush();
            const int64_t copied = out_.copy(from_.file, at, count);
            fill_zeros(count - copied);
            return;
        }
        int64_t done = 0;
        append(count, [&](size_t n) {
            const size_t was = buffer_.size();
            buffer_.resize(was + n);
            const auto piece = std::span(buffer_).subspan(was);
            const size_t got = old_.read(at + done, piece);
            std::fill(piece.begin() + static_cast<ptrdiff_t>(got), piece.end(), std::byte{0});
            done += static_cast<int64_t>(n);
        });
    }

    void fill_zeros(int64_t count) {
        append(count, [this](size_t n) { buffer_.insert(buffer_.end(), n, std::byte{0}); });
    }

    const OldLayer &from_;
    SafeOutput &out_;
    std::vector<std::byte> buffer_;
    int64_t range_at_ = 0, range_count_ = 0;  // the range not yet placed
    FileWindow old_;  // the old cells, taken in file order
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
