// UTF-16 and byte columns of a line, and the line starts of a text.
#include "text_positions.h"

#include "utf8.h"

#include <algorithm>
#include <cstring>

namespace zal::lsp {

namespace {

// Bytes of the character that begins at `at`, and its UTF-16 units. A byte
// that is not part of a well-formed sequence counts as one character of one
// unit, as the replacement character the client is sent in its place.
struct Step {
    std::size_t bytes;
    std::int64_t units;
};

Step step_at(std::string_view line, std::size_t at) {
    const std::size_t bytes = std::max<std::size_t>(1, sequence_length(line.substr(at)));
    return {bytes, bytes == 4 ? 2 : 1};
}

}  // namespace

LineMap::LineMap(std::string_view text) {
    starts_.push_back(0);
    if (text.empty()) return;  // memchr takes no null pointer, not even for no bytes
    for (const char *p = text.data(), *end = p + text.size();
         (p = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr;)
        starts_.push_back(static_cast<std::size_t>(++p - text.data()));
}

void LineMap::replaced(std::string_view text, std::size_t begin, std::size_t end, std::size_t size) {
    // The lines that began in (begin, end] began after a line end replaced.
    const auto first =
        static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), begin) - starts_.begin());
    const auto last = static_cast<std::size_t>(
        std::upper_bound(starts_.begin() + static_cast<std::ptrdiff_t>(first), starts_.end(), end) - starts_.begin());
    std::vector<std::size_t> fresh;
    for (std::size_t i = begin; i < begin + size; ++i)
        if (text[i] == '\n') fresh.push_back(i + 1);
    for (std::size_t k = last; k < starts_.size(); ++k) starts_[k] = starts_[k] - end + begin + size;
    const auto at = starts_.begin() + static_cast<std::ptrdiff_t>(first);
    if (last - first == fresh.size()) {
        std::copy(fresh.begin(), fresh.end(), at);
    } else {
        starts_.erase(at, starts_.begin() + static_cast<std::ptrdiff_t>(last));
        starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(first), fresh.begin(), fresh.end());
    }
}

std::string_view LineMap::line(std::string_view text, std::size_t line) const {
    if (line >= starts_.size()) return {};
    const std::size_t begin = starts_[line];
    std::size_t end = line + 1 < starts_.size() ? starts_[line + 1] - 1 : text.size();
    if (end > begin && text[end - 1] == '\r' && line + 1 < starts_.size()) --end;
    return text.substr(begin, end - begin);
}

std::size_t LineMap::offset(std::string_view text, Position at, Encoding encoding) const {
    if (at.line < 0) return 0;
    if (static_cast<std::uint64_t>(at.line) >= starts_.size()) return text.size();
    const auto number = static_cast<std::size_t>(at.line);
    return starts_[number] + bytes_of(line(text, number), at.character, encoding);
}

std::int64_t column_of(std::string_view line, std::size_t bytes, Encoding encoding) {
    if (bytes > line.size()) bytes = line.size();
    if (encoding == Encoding::utf8) return static_cast<std::int64_t>(bytes);
    std::int64_t units = 0;
    for (std::size_t at = 0; at < bytes;) {
        const Step s = step_at(line, at);
        if (at + s.bytes > bytes) break;  // a byte inside a character counts as its start
        at += s.bytes;
        units += s.units;
    }
    return units;
}

std::size_t bytes_of(std::string_view line, std::int64_t character, Encoding encoding) {
    if (character <= 0) return 0;
    std::size_t at = 0;
    std::int64_t units = 0;
    while (at < line.size()) {
        const Step s = step_at(line, at);
        if (encoding == Encoding::utf8 ? static_cast<std::int64_t>(at + s.bytes) > character
                                       : units + s.units > character)
            break;
        at += s.bytes;
        units += s.units;
    }
    return at;
}

}  // namespace zal::lsp
