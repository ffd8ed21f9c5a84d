// The layer's cells made, grown within their limit, and the numbers the 16
// bits could not hold looked up.
#include "layer_cells.h"

#include <algorithm>

namespace zal::tiled {

LayerCells LayerCells::view(const uint8_t *values, int64_t cells, int bytes, uint32_t first, bool zero_is_empty) {
    LayerCells c;
    c.view_ = values;
    c.bytes_ = bytes;
    c.base_ = first;
    c.zero_is_empty_ = zero_is_empty;
    c.used_ = c.capacity_ = c.limit_ = c.count_ = cells;
    return c;
}

LayerCells LayerCells::store(size_t front, int64_t expected, int64_t limit) {
    LayerCells c;
    c.front_ = front;
    c.limit_ = limit;
    // Only the pages written are ever touched: room for the largest layer
    // costs nothing until it is filled.
    c.reserved_ = std::clamp<int64_t>(expected, 0, limit);
    c.store_.reserve(front + 2 * static_cast<size_t>(c.reserved_));
    c.store_.resize(front);
    return c;
}

void LayerCells::grow() {
    if (capacity_ >= limit_) return;
    // Steps within the room made, so that nothing moves; doubling past it.
    const int64_t step = capacity_ < reserved_ ? std::min(int64_t{1} << 16, reserved_ - capacity_) : capacity_ + 1;
    capacity_ = std::min(limit_, capacity_ + step);
    store_.resize(front_ + 2 * static_cast<size_t>(capacity_));
}

uint32_t LayerCells::exception(int64_t i) const {
    const auto at =
        std::lower_bound(exceptions_.begin(), exceptions_.end(), i,
                         [](const std::pair<int64_t, uint32_t> &e, int64_t cell) { return e.first < cell; });
    return at != exceptions_.end() && at->first == i ? at->second : 0;
}

}  // namespace zal::tiled
