// The transports: frames over file descriptors, and in memory.
#include "transport.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zal::lsp {

std::string frame(std::string_view body) {
    std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    out += body;
    return out;
}

StreamTransport::StreamTransport(int in, int out)
    : reader_([in](std::span<char> into) -> std::size_t {
          for (;;) {
              const ssize_t got = ::read(in, into.data(), into.size());
              if (got >= 0) return static_cast<std::size_t>(got);
              if (errno != EINTR) return 0;  // a read error ends the input
          }
      }),
      in_(in), out_(out) {}

bool StreamTransport::pending() {
    if (reader_.buffered()) return true;
    pollfd input{in_, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0;  // readable, or at its end: either way no wait
}

void StreamTransport::write(std::string_view body) {
    const std::string bytes = frame(body);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(out_, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;  // the client is gone; its end of input ends the loop
        done += static_cast<std::size_t>(put);
    }
}

MemoryTransport::MemoryTransport(std::string input)
    : input_(std::move(input)), reader_([this](std::span<char> into) {
          const std::size_t n = std::min(into.size(), input_.size() - at_);
          std::memcpy(into.data(), input_.data() + at_, n);
          at_ += n;
          return n;
      }) {}

}  // namespace zal::lsp
