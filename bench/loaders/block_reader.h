// The references' file input: read() of a file in blocks of 256 KB, the
// size the loaders read in, one byte or one span at a time; 0 past the end.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace loaderbench {

class BlockReader {
public:
    explicit BlockReader(const char *path, off_t from = 0) : fd_(open(path, O_RDONLY)), block_(256 * 1024) {
        if (fd_ >= 0) lseek(fd_, from, SEEK_SET);
    }
    ~BlockReader() {
        if (fd_ >= 0) close(fd_);
    }
    BlockReader(const BlockReader &) = delete;
    BlockReader &operator=(const BlockReader &) = delete;

    uint8_t next() {
        if (at_ == end_ && !refill()) return 0;
        return block_[at_++];
    }

    void read(std::span<uint8_t> out) {
        while (!out.empty()) {
            if (at_ == end_ && !refill()) {
                std::memset(out.data(), 0, out.size());
                return;
            }
            const size_t n = std::min(out.size(), end_ - at_);
            std::memcpy(out.data(), block_.data() + at_, n);
            at_ += n;
            out = out.subspan(n);
        }
    }

private:
    bool refill() {
        const ssize_t got = fd_ >= 0 ? ::read(fd_, block_.data(), block_.size()) : -1;
        at_ = 0;
        end_ = got > 0 ? static_cast<size_t>(got) : 0;
        return end_ > 0;
    }

    int fd_;
    std::vector<uint8_t> block_;
    size_t at_ = 0, end_ = 0;
};

}  // namespace loaderbench
