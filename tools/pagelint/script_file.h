// A conversation script opened for the checker's passes: each pass reads the
// file from its start in large blocks and hands over one whole line at a time.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pagelint {

class ScriptFile {
public:
    explicit ScriptFile(const char *path) : fp_(std::fopen(path, "r")) {}

    explicit operator bool() const { return fp_ != nullptr; }

    // Calls on_line(std::string_view) for every line of the file, in order. A
    // line runs up to and including its line end, however long it is; the last
    // line may lack one. A read error ends the pass like the end of the file.
    template <class OnLine>
    void each_line(OnLine &&on_line) {
        std::rewind(fp_.get());
        block_.resize(block_size);
        std::string carried;  // the start of a line that crosses a block boundary
        for (;;) {
            const std::size_t got = std::fread(block_.data(), 1, block_.size(), fp_.get());
            std::string_view rest(block_.data(), got);
            for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
                const std::string_view piece = rest.substr(0, end + 1);
                rest.remove_prefix(end + 1);
                if (carried.empty()) {
                    on_line(piece);
                } else {
                    carried += piece;
                    on_line(std::string_view(carried));
                    carried.clear();
                }
            }
            carried += rest;
            if (got < block_.size()) break;
        }
        if (!carried.empty()) on_line(std::string_view(carried));
    }

private:
    static constexpr std::size_t block_size = std::size_t{1} << 20;

    struct Closer {
        void operator()(std::FILE *fp) const { std::fclose(fp); }
    };
    std::unique_ptr<std::FILE, Closer> fp_;
    std::vector<char> block_;
};

}  // namespace pagelint
