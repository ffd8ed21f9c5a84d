// A file written under a temporary name in its folder and moved to its own
// name once complete and synced.
#include <duvazav_files.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

namespace duvazav {

namespace {

// Every catchable signal waits while one lives: for the steps between making
// a temporary and registering it.
class SignalsWait {
public:
    SignalsWait() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &previous_);
    }
    // Puts back the mask found at construction instead of unblocking everything, so signals the
    // caller had already blocked stay blocked.
    ~SignalsWait() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsWait(const SignalsWait &) = delete;
    SignalsWait &operator=(const SignalsWait &) = delete;

private:
    sigset_t previous_;
};

}  // namespace

mode_t new_file_mode() {
    // The mask can be read only by setting one, so it is zero for a moment and then restored. A
    // mask of 022 gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string folder_of(const std::string &file) {
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // A bare file name has an empty parent, which open could not take, so it becomes the current
    // folder.
    return parent.empty() ? "." : parent.string();
}

bool sync_folder(const std::string &folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    // close may overwrite errno, and commit reads it after a false result.
    const int error = errno;
    close(fd);
    errno = error;
    return synced;
}

AtomicFile::AtomicFile(std::string target, std::string pattern, mode_t mode) : target_(std::move(target)) {
    // mkstemp writes the name it chose into this buffer, so it must be writable and end in a zero
    // byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    {
        const SignalsWait wait;
        fd_ = mkstemp(name.data());
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        registered_ = temporaries::add(name.data());
        if (registered_ != temporaries::Added::yes) {
            // temporary_ is still empty here, so discard has nothing left to remove; registered_
            // holds the reason, not error_.
            close(std::exchange(fd_, -1));
            unlink(name.data());
            return;
        }
    }
    temporary_ = name.data();
    // mkstemp makes the file private.
    if (fchmod(fd_, mode) != 0) {
        error_ = errno;
        discard();
    }
}

AtomicFile::AtomicFile(AtomicFile &&other) noexcept
    : target_(std::move(other.target_)), temporary_(std::exchange(other.temporary_, {})),
      fd_(std::exchange(other.fd_, -1)), error_(other.error_), registered_(other.registered_), kept_(other.kept_) {}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() {
    if (fd_ >= 0) close(std::exchange(fd_, -1));
    if (temporary_.empty() || kept_) return;
    // The file goes before its registration, so it never exists unregistered. Emptying temporary_
    // makes a second discard harmless.
    unlink(temporary_.c_str());
    temporaries::forget(std::exchange(temporary_, {}));
}

int AtomicFile::sync_and_close() {
    if (fd_ < 0) return 0;
    const bool synced = fsync(fd_) == 0;
    const int error = errno;
    // A failed close is reported ahead of a failed fsync, whose error was saved beforehand.
    if (close(std::exchange(fd_, -1)) != 0) return errno;
    return synced ? 0 : error;
}

int AtomicFile::commit() {
    // The contents must reach the disk before the rename, or the target's name could outlast a
    // crash with incomplete data behind it.
    int error = sync_and_close();
    if (error == 0 && std::rename(temporary_.c_str(), target_.c_str()) != 0) error = errno;
    if (error != 0) {
        discard();
        return error;
    }
    temporaries::forget(std::exchange(temporary_, {}));
    // An error from here on comes after the target has been replaced; syncing the folder makes the
    // rename itself durable.
    return sync_folder(folder_of(target_)) ? 0 : errno;
}

void AtomicFile::keep() {
    temporaries::forget(temporary_);
    kept_ = true;
}

}  // namespace duvazav
