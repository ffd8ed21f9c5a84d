// Old-file bytes seen through a window of the file mapped into memory, for
// the rows of a layer taken in file order and handed to the kernel to write:
// only the bytes asked for are copied, once, not those of the rows or columns
// left out between them. The bytes are never read here, so a file cut short
// while it is mapped makes the write fail (EFAULT), not the run (SIGBUS).
#pragma once

#include <resize/input_file.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace resize {

class FileWindow {
public:
    explicit FileWindow(const InputFile &file);
    ~FileWindow();
    FileWindow(const FileWindow &) = delete;
    FileWindow &operator=(const FileWindow &) = delete;

    // The `size` bytes at that position of the file, which must hold them;
    // none when they can't be mapped. A view stays valid until a view that
    // moves the window, which `moves` tells beforehand.
    std::optional<std::span<const std::byte>> view(int64_t position, size_t size);
    bool moves(int64_t position, size_t size) const;

private:
    bool map(int64_t from, int64_t to);
    void unmap();

    const InputFile &file_;
    int64_t physical_end_;  // the physical file's size when opened
    const std::byte *map_ = nullptr;
    int64_t map_at_ = 0;  // physical position of the mapping's first byte
    size_t map_size_ = 0;
};

}  // namespace resize
