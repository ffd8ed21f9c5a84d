// A conversation script opened for the checker's passes: each pass reads the
// file from its start in large blocks and hands them over cut at line ends,
// so that every piece holds whole lines only.
#pragma once

#include <cstdint>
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

// Where the line holding position at begins, and where the next one does
// (the end of text for a last line without a line end).
inline std::size_t start_of_line(std::string_view text, std::size_t at) {
    const void *end = memrchr(text.data(), '\n', at);
    return end ? static_cast<std::size_t>(static_cast<const char *>(end) - text.data()) + 1 : 0;
}

inline std::size_t end_of_line(std::string_view text, std::size_t at) {
    const std::size_t end = text.find('\n', at);
    return end == std::string_view::npos ? text.size() : end + 1;
}

// The line ends in text, 16 bytes at a time: each byte lane of a vector
// sums the line ends seen in it over up to 255 blocks, then the lanes are
// added up eight at a time. The compiler turns the vector operations into
// the processor's.
inline std::int64_t count_line_ends(std::string_view text) {
    using Lanes = unsigned char __attribute__((vector_size(16)));
    constexpr std::uint64_t even_lanes = 0x00FF00FF00FF00FFull, sum_pairs = 0x0001000100010001ull;
    std::int64_t count = 0;
    std::size_t i = 0;
    while (i + sizeof(Lanes) <= text.size()) {
        Lanes sums{};
        for (int round = 0; round < 255 && i + sizeof(Lanes) <= text.size(); ++round, i += sizeof(Lanes)) {
            Lanes block;
            std::memcpy(&block, text.data() + i, sizeof block);
            sums -= reinterpret_cast<Lanes>(block == '\n');  // a match is all ones: minus one
        }
        std::uint64_t halves[2];
        std::memcpy(halves, &sums, sizeof halves);
        for (const std::uint64_t half : halves) {
            const std::uint64_t pairs = (half & even_lanes) + (half >> 8 & even_lanes);
            count += static_cast<std::int64_t>((pairs * sum_pairs) >> 48);
        }
    }
    for (; i < text.size(); ++i) count += text[i] == '\n';
    return count;
}

// Each line of a piece, line end included.
template <class OnLine>
void each_line(std::string_view lines, OnLine &&on_line) {
    while (!lines.empty()) {
        const auto *end = static_cast<const char *>(std::memchr(lines.data(), '\n', lines.size()));
        const std::size_t length = end ? static_cast<std::size_t>(end - lines.data()) + 1 : lines.size();
        on_line(lines.substr(0, length));
        lines.remove_prefix(length);
    }
}

}  // namespace pagelint
