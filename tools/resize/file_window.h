// Old-file bytes read through a window of the file mapped into memory, for
// the rows of a layer taken in file order: only the bytes asked for are
// copied, not those of the rows or columns left out between them. A file cut
// short while it is mapped ends the run with a message, not with SIGBUS.
#pragma once

#include "input_file.h"

#include <cstddef>
#include <cstdint>

#include <signal.h>
#include <span>

class FileWindow {
public:
    explicit FileWindow(const InputFile &file);
    ~FileWindow();
    FileWindow(const FileWindow &) = delete;
    FileWindow &operator=(const FileWindow &) = delete;

    // Fills out from that position of the file; returns how many bytes the
    // file held there. The rest of out is left as it was.
    size_t read(int64_t position, std::span<std::byte> out);

private:
    bool map(int64_t from, int64_t to);
    void unmap();

    const InputFile &file_;
    int64_t physical_end_;          // the physical file's size when opened
    const std::byte *map_ = nullptr;
    int64_t map_at_ = 0;            // physical position of the mapping's first byte
    size_t map_size_ = 0;
    struct sigaction previous_bus_ = {};  // restored when the window closes
};
