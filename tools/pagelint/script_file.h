// A conversation script opened for the checker's passes: each pass reads the
// file from its start in large blocks and hands them over cut at line ends,
// so that every piece holds whole lines only.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace pagelint {

class ScriptFile {
public:
    explicit ScriptFile(const char *path) : fp_(std::fopen(path, "r")) {}

    explicit operator bool() const { return fp_ != nullptr; }

    // Calls on_lines(std::string_view) with the whole file in order, in
    // pieces that end with a line end; only the last piece of the file may
    // end without one. A line longer than a block makes the buffer grow to
    // hold it. A read error ends the pass like the end of the file.
    template <class OnLines>
    void each_chunk(OnLines &&on_lines) {
        std::rewind(fp_.get());
        std::size_t kept = 0;  // the start of a line that crosses a block boundary
        for (;;) {
            buffer_.resize(kept + block_size);
            const std::size_t got = std::fread(buffer_.data() + kept, 1, block_size, fp_.get());
            const std::string_view held(buffer_.data(), kept + got);
            if (got < block_size) {
                if (!held.empty()) on_lines(held);
                return;
            }
            const void *last = memrchr(held.data(), '\n', held.size());
            if (!last) {
                kept = held.size();
                continue;
            }
            const std::size_t lines = static_cast<std::size_t>(static_cast<const char *>(last) - held.data()) + 1;
            on_lines(held.substr(0, lines));
            kept = held.size() - lines;
            std::memmove(buffer_.data(), buffer_.data() + lines, kept);
        }
    }

private:
    static constexpr std::size_t block_size = std::size_t{128} << 10;  // stays in the cache

    struct Closer {
        void operator()(std::FILE *fp) const { std::fclose(fp); }
    };
    std::unique_ptr<std::FILE, Closer> fp_;
    std::vector<char> buffer_;
};

}  // namespace pagelint
