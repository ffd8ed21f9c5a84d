// Content-Length framing of the protocol's messages: header lines, a blank
// line, then exactly that many bytes of body. Reads from any byte source.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace zal::lsp {

class FrameReader {
public:
    // Fills the span with up to its size in bytes and returns how many; 0 at
    // the end of the input.
    using Source = std::function<std::size_t(std::span<char>)>;

    // Bodies larger than this are read past and reported malformed: no
    // message of a script editor comes near it, and memory stays bounded.
    static constexpr std::size_t max_body = std::size_t{256} << 20;
    static constexpr std::size_t max_header_line = std::size_t{8} << 10;

    enum class Status { message, malformed, end };
    struct Frame {
        Status status;
        std::string body;  // the message's bytes, when status is message
    };

    explicit FrameReader(Source source) : source_(std::move(source)) {}

    // The next frame. A header block without a valid Content-Length, or with
    // a body over max_body, yields malformed and reading goes on after it;
    // input that ends inside a frame yields end.
    Frame next();

    // Whether bytes of the input are held already, read but not yet taken.
    bool buffered() const { return at_ < buffer_.size(); }

private:
    enum class Line { text, blank, end };
    Line header_line(std::string &line);
    bool fill();
    bool take(std::size_t count, std::string *into);

    Source source_;
    std::string buffer_;
    std::size_t at_ = 0;  // first unread byte of buffer_
};

}  // namespace zal::lsp
