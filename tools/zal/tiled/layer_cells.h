// The tile numbers of a tile layer, row by row, in 16 bits a cell: on export
// a view of the set's own cells (the number is the tileset's first plus the
// value), on import a store of each number's offset from a base fixed at
// the layer's first tile, so that a layer costs no more than its set's
// cells and turns into them in place.
#pragma once

#include <duvazav_bytes.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zal::tiled {

class LayerCells {
public:
    LayerCells() = default;
    // A set's cells on export: values of 1 or 2 bytes (little-endian); the
    // number is first + value, or 0 for value 0 when zero_is_empty.
    static LayerCells view(const uint8_t *values, int64_t cells, int bytes, uint32_t first, bool zero_is_empty);
    // A store for numbers pushed one by one, `front` bytes kept before the
    // cells (for the file's head), room made for `expected` cells; past
    // `limit` numbers are only counted.
    static LayerCells store(size_t front, int64_t expected, int64_t limit);

    void push(uint32_t gid) {
        if (used_ == capacity_) grow();
        if (used_ < capacity_) {
            if (gid != 0 && !based_) {
                // Half the 16 bits either side of the first tile: a layer's
                // tileset spans far less.
                base_ = gid <= 0x8000 ? 0 : gid - 0x8000;
                based_ = true;
            }
            if (gid == 0) {
                put(0);
            } else if (gid > base_ && gid - base_ <= 0xFFFF) {
                put(static_cast<uint16_t>(gid - base_));
            } else {
                exceptions_.emplace_back(count_, gid);
                put(0);
            }
        }
        ++count_;
    }

    int64_t size() const { return count_; }
    // Whether every number pushed is held (none past the limit).
    bool whole() const { return used_ == count_; }
    uint32_t gid(int64_t i) const {
        const uint8_t *p = cells() + static_cast<size_t>(i) * static_cast<size_t>(bytes_);
        const uint32_t v = bytes_ == 2 ? duvazav::load_little<uint16_t>(p) : p[0];
        if (v == 0 && zero_is_empty_) return exceptions_.empty() ? 0 : exception(i);
        return base_ + v;
    }
    // Numbers the 16 bits could not hold (flag bits, or far from the base).
    size_t exceptions() const { return exceptions_.size(); }

    // The store's bytes, `front` of them and then 2 a cell, for turning the
    // numbers into the set's values in place.
    std::string &bytes() { return store_; }
    size_t front() const { return front_; }

private:
    void grow();
    const uint8_t *cells() const { return view_ ? view_ : reinterpret_cast<const uint8_t *>(store_.data()) + front_; }
    void put(uint16_t v) {
        duvazav::store_little(v,
                              reinterpret_cast<uint8_t *>(store_.data()) + front_ + 2 * static_cast<size_t>(used_++));
    }
    uint32_t exception(int64_t i) const;

    const uint8_t *view_ = nullptr;
    int bytes_ = 2;
    uint32_t base_ = 0;
    bool based_ = false, zero_is_empty_ = true;
    std::string store_;
    size_t front_ = 0;
    int64_t used_ = 0, capacity_ = 0, reserved_ = 0, limit_ = 0, count_ = 0;
    std::vector<std::pair<int64_t, uint32_t>> exceptions_;  // cell, number; in cell order
};

}  // namespace zal::tiled
