// A run of cells from the engine's checked allocator, zero-filled and freed
// with the owner.
#pragma once

#include <duvazav.h>

#include <span>
#include <utility>

template <typename Cell> class Block {
public:
    Block() = default;
    // count must be at least 1; the allocator's panic ends the run when the
    // memory can't be had.
    explicit Block(int count) : cells_(static_cast<Cell *>(M_get(count, static_cast<int>(sizeof(Cell))))), count_(count) {}
    Block(Block &&other) noexcept
        : cells_(std::exchange(other.cells_, nullptr)), count_(std::exchange(other.count_, 0)) {}
    Block &operator=(Block &&other) noexcept {
        std::swap(cells_, other.cells_);
        std::swap(count_, other.count_);
        return *this;
    }
    ~Block() {
        if (cells_) M_free(cells_);
    }

    std::span<Cell> cells() { return {cells_, static_cast<size_t>(count_)}; }
    std::span<const Cell> cells() const { return {cells_, static_cast<size_t>(count_)}; }

private:
    Cell *cells_ = nullptr;
    int count_ = 0;
};
