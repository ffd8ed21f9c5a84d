// Text files through the support library's atomic files: an interrupt or a
// failure leaves no half-written file under the name.
#include "text_file.h"

#include <duvazav_files.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zal {

std::optional<std::string> write_text_file(const std::string &path, std::string_view text) {
    duvazav::AtomicFile file(path, path + ".tmp-XXXXXX", duvazav::new_file_mode());
    if (file.registered() != duvazav::temporaries::Added::yes)
        return "cannot create " + path + ": its temporary can't be registered for removal";
    if (!file.is_open()) return "cannot create " + path + ": " + std::strerror(file.error());
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(file.fd(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return "cannot write " + path + ": " + std::strerror(n < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(n);
    }
    if (const int error = file.commit()) return "cannot write " + path + ": " + std::strerror(error);
    return std::nullopt;
}

}  // namespace zal
