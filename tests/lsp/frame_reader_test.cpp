// Content-Length framing: well-formed frames in any split of the input,
// malformed headers read past, and input that ends inside a frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "transport.h"

namespace {

using zal::lsp::FrameReader;
using Status = FrameReader::Status;

// Every frame of input, reading it `step` bytes at a time.
std::vector<FrameReader::Frame> frames_of(const std::string &input, std::size_t step = 1 << 20) {
    std::size_t at = 0;
    FrameReader reader([&](std::span<char> into) {
        const std::size_t n = std::min({into.size(), step, input.size() - at});
        std::copy_n(input.data() + at, n, into.data());
        at += n;
        return n;
    });
    std::vector<FrameReader::Frame> frames;
    for (;;) {
        FrameReader::Frame f = reader.next();
        if (f.status == Status::end) return frames;
        frames.push_back(std::move(f));
        if (frames.size() > 100) return frames;  // a reader that makes no progress
    }
}

TEST(FrameReader, ReadsFramesWhateverTheSplitOfTheInput) {
    const std::string input = zal::lsp::frame("{\"a\":1}") +
                              "content-length: 2\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n[]" +
                              "Content-Length:  0 \n\n" + zal::lsp::frame("x\r\n\r\ny");
    for (std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
        const auto frames = frames_of(input, step);
        ASSERT_EQ(frames.size(), 4u) << step;
        EXPECT_EQ(frames[0].body, "{\"a\":1}");
        EXPECT_EQ(frames[1].body, "[]");
        EXPECT_EQ(frames[2].body, "");
        EXPECT_EQ(frames[3].body, "x\r\n\r\ny");
        for (const auto &f : frames) EXPECT_EQ(f.status, Status::message);
    }
}

TEST(FrameReader, MalformedHeadersAreReadPastAndReadingGoesOn) {
    const std::string good = zal::lsp::frame("ok");
    const std::string cases[] = {
        "Content-Type: text\r\n\r\n",                               // no length
        "Content-Length: 12x\r\n\r\n",                              // not a number
        "Content-Length: -1\r\n\r\n",                               // negative
        "Content-Length: 99999999999999999999999\r\n\r\n",          // beyond 64 bits
        "Content-Length: 2\r\nContent-Length: 3\r\n\r\n",           // two lengths that disagree
        "\r\n",                                                     // an empty header block
        "Content-Length: 2" + std::string(9000, ' ') + "\r\n\r\n",  // a header line over the limit
    };
    for (const std::string &bad : cases) {
        const auto frames = frames_of(bad + good);
        ASSERT_EQ(frames.size(), 2u) << bad;
        EXPECT_EQ(frames[0].status, Status::malformed) << bad;
        EXPECT_EQ(frames[1].status, Status::message);
        EXPECT_EQ(frames[1].body, "ok");
    }
}

TEST(FrameReader, ABodyOverTheLimitIsSkippedWithoutBeingHeld) {
    const std::size_t size = FrameReader::max_body + 1;
    std::size_t sent = 0;
    const std::string header = "Content-Length: " + std::to_string(size) + "\r\n\r\n";
    const std::string after = zal::lsp::frame("ok");
    // A source that makes the body up as it is read: the header, then the
    // body's bytes, then the next frame, each piece in whole blocks.
    const std::string_view pieces[] = {header, {}, after};
    FrameReader reader([&](std::span<char> into) -> std::size_t {
        std::size_t begin = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t length = k == 1 ? size : pieces[k].size();
            if (sent < begin + length) {
                const std::size_t n = std::min(into.size(), begin + length - sent);
                if (k == 1)
                    std::fill_n(into.data(), n, 'x');
                else
                    std::copy_n(pieces[k].data() + (sent - begin), n, into.data());
                sent += n;
                return n;
            }
            begin += length;
        }
        return 0;
    });
    EXPECT_EQ(reader.next().status, Status::malformed);
    EXPECT_EQ(reader.next().body, "ok");
    EXPECT_EQ(reader.next().status, Status::end);
}

TEST(FrameReader, InputEndingInsideAFrameEndsTheInput) {
    for (const std::string input : {"Content-Length: 10\r\n\r\nabc", "Content-Length: 10\r\n", "Content-Len"}) {
        const auto frames = frames_of(input);
        EXPECT_TRUE(frames.empty()) << input;
    }
}

}  // namespace
