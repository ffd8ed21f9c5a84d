// Writing a block of the map's text, retried across interruptions; after a
// failure the rest is dropped and the error kept.
#include "text_out.h"

#include <unistd.h>

#include <cerrno>

namespace zal::tiled {

void TextOut::flush() {
    for (size_t done = 0; error_ == 0 && done < text_.size();) {
        const ssize_t n = ::write(fd_, text_.data() + done, text_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error_ = n < 0 ? errno : ENOSPC;
        else
            done += static_cast<size_t>(n);
    }
    text_.clear();
}

}  // namespace zal::tiled
