// An output file written under a temporary name and moved into place.
#include "safe_output.h"

#include "failed.h"
#include "output_names.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

namespace resize {

namespace {

// A file that could not be opened for writing in place is not replaced
// either: one that isn't a plain file, or one that is write-protected. The
// errno of the refusal, 0 when it may be replaced.
int refusal_to_replace(const std::string &target) {
    struct stat st;
    if (stat(target.c_str(), &st) != 0) return 0;
    if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return access(target.c_str(), W_OK) == 0 ? 0 : errno;
}

// The permissions the file keeps, or those a new file gets.
mode_t mode_for(const std::string &target) {
    struct stat st;
    if (stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    return duvazav::new_file_mode();
}

// In the same folder, so that the move is a rename within one file system.
duvazav::AtomicFile create_temporary(const std::string &name, const std::string &target) {
    const int refused = refusal_to_replace(target);
    if (refused != 0) fail(cannot_create(name, refused));
    duvazav::AtomicFile file(target, temporary_pattern(target), mode_for(target));
    check_created(file, [&](int error) { return cannot_create(name, error); });
    return file;
}

bool holding = false;
std::vector<HeldOutput> held;

// Errors of copy_file_range that only say the kernel can't copy between these
// two files; the bytes then go through memory.
bool kernel_cannot_copy(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF;
}

}  // namespace

void unable_to_write(const std::string &name, int error) { fail(cannot_write(name, error)); }

void check_created(const duvazav::AtomicFile &file, const std::function<ResizeError(int error)> &failure) {
    using duvazav::temporaries::Added;
    if (file.registered() == Added::name_too_long) fail(name_too_long(file.target()));
    if (file.registered() == Added::table_full) fail(too_many_temporaries(file.target()));
    if (!file.is_open()) fail(failure(file.error()));
}

SafeOutput::SafeOutput(std::string name)
    : name_(std::move(name)), file_(create_temporary(name_, output_target(name_))) {}

void SafeOutput::write(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(file_.fd(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(n < 0 ? errno : ENOSPC);
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
}

void SafeOutput::write(std::span<iovec> pieces, const InputFile &source) {
    while (!pieces.empty()) {
        const auto count = static_cast<int>(std::min<size_t>(pieces.size(), IOV_MAX));
        ssize_t n = ::writev(file_.fd(), pieces.data(), count);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EFAULT) source.cut_short();
        if (n <= 0) fail(n < 0 ? errno : ENOSPC);
        // Past the pieces written whole, and into the one written in part.
        while (n > 0 && static_cast<size_t>(n) >= pieces.front().iov_len) {
            n -= static_cast<ssize_t>(pieces.front().iov_len);
            pieces = pieces.subspan(1);
        }
        if (n > 0) {
            pieces.front().iov_base = static_cast<std::byte *>(pieces.front().iov_base) + n;
            pieces.front().iov_len -= static_cast<size_t>(n);
        }
    }
}

int64_t SafeOutput::copy(const InputFile &from, int64_t position, int64_t length) {
    length = std::clamp<int64_t>(from.length() - position, 0, length);
    if (buffered_) return copy_through_buffer(from, position, length);
    int64_t done = 0;
    while (done < length) {
        off_t at = from.physical(position + done);
        const ssize_t n = copy_file_range(from.fd(), &at, file_.fd(), nullptr, static_cast<size_t>(length - done), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && kernel_cannot_copy(errno)) {
            buffered_ = true;
            return done + copy_through_buffer(from, position + done, length - done);
        }
        if (n < 0) fail(errno);
        if (n == 0) from.cut_short();
        done += n;
    }
    return done;
}

int64_t SafeOutput::copy_through_buffer(const InputFile &from, int64_t position, int64_t length) {
    if (buffer_.empty()) buffer_.resize(size_t{256} << 10);
    int64_t done = 0;
    while (done < length) {
        const auto want = static_cast<size_t>(std::min<int64_t>(length - done, static_cast<int64_t>(buffer_.size())));
        const size_t got = from.read_at(position + done, std::span(buffer_).first(want));
        write(std::span(buffer_).first(got));
        done += static_cast<int64_t>(got);
    }
    return done;
}

void SafeOutput::skip(int64_t count) {
    if (lseek(file_.fd(), static_cast<off_t>(count), SEEK_CUR) < 0) fail(errno);
}

void SafeOutput::commit() {
    // A file that ends in a hole gets its length.
    const off_t end = lseek(file_.fd(), 0, SEEK_CUR);
    if (end < 0 || ftruncate(file_.fd(), end) != 0) fail(errno);
    if (holding) {
        // The temporary stays registered: a run that ends before the switch
        // removes it.
        held.push_back({name_, std::move(file_)});
        return;
    }
    if (const int error = file_.commit()) fail(error);
}

void SafeOutput::hold_moves() { holding = true; }

std::vector<HeldOutput> &SafeOutput::held_outputs() { return held; }

void SafeOutput::drop_held() { held.clear(); }

// The temporary goes with the output as the failure unwinds.
void SafeOutput::fail(int error) { unable_to_write(name_, error); }

}  // namespace resize
