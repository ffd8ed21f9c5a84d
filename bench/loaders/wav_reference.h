// The wave reference: the chunk headers walked with pread(), then one read()
// of the "data" chunk's bytes into a buffer, and nothing done to them.
#pragma once

#include "pixel_buffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace loaderbench {

inline Buffer read_wave_data(const char *path) {
    const int fd = open(path, O_RDONLY);
    if (fd < 0) return {};
    Buffer out;
    for (off_t at = 12;;) {
        uint8_t chunk[8];
        if (pread(fd, chunk, 8, at) != 8) break;
        const uint32_t size = chunk[4] | chunk[5] << 8 | chunk[6] << 16 | static_cast<uint32_t>(chunk[7]) << 24;
        if (std::memcmp(chunk, "data", 4) == 0) {
            out = new_buffer(size);
            lseek(fd, at + 8, SEEK_SET);
            for (size_t done = 0; done < size;) {
                const ssize_t got = read(fd, out.bytes.get() + done, size - done);
                if (got <= 0) break;
                done += static_cast<size_t>(got);
            }
            break;
        }
        at += 8 + size;
    }
    close(fd);
    return out;
}

}  // namespace loaderbench
