// Reading Content-Length frames: header lines up to a blank line, then the body.
#include "frame_reader.h"

#include "name_fold.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace zal::lsp {

namespace {

constexpr std::size_t chunk = std::size_t{64} << 10;

// The value of a "Content-Length: N" line; none for another header.
std::optional<std::optional<std::size_t>> content_length(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !pagelint::same_folded(line.substr(0, colon), "content-length"))
        return std::nullopt;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (error != std::errc{} || end != value.data() + value.size() || value.empty())
        return std::optional<std::size_t>{};
    return std::optional<std::size_t>{length};
}

}  // namespace

bool FrameReader::fill() {
    if (at_ > 0) {
        buffer_.erase(0, at_);
        at_ = 0;
    }
    const std::size_t held = buffer_.size();
    buffer_.resize(held + chunk);
    const std::size_t got = source_(std::span<char>(buffer_.data() + held, chunk));
    buffer_.resize(held + std::min(got, chunk));
    return got > 0;
}

// One header line without its line end ("\r\n" or "\n"). A line longer than
// max_header_line is read past and kept cut, which makes it no valid header.
FrameReader::Line FrameReader::header_line(std::string &line) {
    line.clear();
    for (;;) {
        const std::string_view held = std::string_view(buffer_).substr(at_);
        const std::size_t end = held.find('\n');
        const std::size_t take = std::min(end == std::string_view::npos ? held.size() : end,
                                          max_header_line + 1 - std::min(line.size(), max_header_line + 1));
        line.append(held.substr(0, take));
        if (end != std::string_view::npos) {
            at_ += end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line.empty() ? Line::blank : Line::text;
        }
        at_ += held.size();
        if (!fill()) return Line::end;
    }
}

// Takes count bytes into `into`, or past them when it is null; false when
// the input ends first.
bool FrameReader::take(std::size_t count, std::string *into) {
    while (count > 0) {
        if (at_ == buffer_.size() && !fill()) return false;
        const std::size_t n = std::min(count, buffer_.size() - at_);
        if (into) into->append(buffer_, at_, n);
        at_ += n;
        count -= n;
    }
    return true;
}

FrameReader::Frame FrameReader::next() {
    std::optional<std::size_t> length;
    bool valid = true;
    bool any = false;
    std::string line;
    for (;;) {
        const Line kind = header_line(line);
        if (kind == Line::end) return {Status::end, {}};
        if (kind == Line::blank) break;
        any = true;
        if (line.size() > max_header_line) valid = false;
        if (const auto value = content_length(line)) {
            if (!*value || (length && *length != **value)) valid = false;
            length = *value;
        }
    }
    if (!any || !valid || !length) return {Status::malformed, {}};
    if (*length > max_body) return {take(*length, nullptr) ? Status::malformed : Status::end, {}};
    Frame frame{Status::message, {}};
    // No reserve: the body grows as its bytes arrive, not as its header claims.
    if (!take(*length, &frame.body)) return {Status::end, {}};
    return frame;
}

}  // namespace zal::lsp
