// Where the server's messages come from and go to: Content-Length frames on
// standard input and output, or in memory for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame_reader.h"

namespace zal::lsp {

class Transport {
public:
    virtual ~Transport() = default;
    // The next frame from the client; end when the input is over.
    virtual FrameReader::Frame read() = 0;
    // Sends one message body as a frame.
    virtual void write(std::string_view body) = 0;
    // Whether more of the client's input is at hand, so that a read would
    // not wait: the server then takes it before checking what has changed.
    virtual bool pending() = 0;
};

// Frames on two file descriptors (standard input and output by default).
class StreamTransport final : public Transport {
public:
    explicit StreamTransport(int in = 0, int out = 1);
    FrameReader::Frame read() override { return reader_.next(); }
    void write(std::string_view body) override;
    bool pending() override;

private:
    FrameReader reader_;
    int in_;
    int out_;
};

// Frames read from a byte string given at the start; the bodies written are
// kept in order.
class MemoryTransport final : public Transport {
public:
    explicit MemoryTransport(std::string input);
    FrameReader::Frame read() override { return reader_.next(); }
    void write(std::string_view body) override { written.emplace_back(body); }
    bool pending() override { return reader_.buffered() || at_ < input_.size(); }

    std::vector<std::string> written;

private:
    std::string input_;
    std::size_t at_ = 0;
    FrameReader reader_;
};

// A body with its Content-Length header, as it goes on the wire.
std::string frame(std::string_view body);

}  // namespace zal::lsp
