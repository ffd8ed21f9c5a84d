// Folder locks taken with flock, in the order of the folders' device and
// inode numbers, so that two runs locking the same folders never wait for
// each other in a circle. A lock ends with its run, however the run ends.
#include <resize/set_lock.h>

#include "output_names.h"

#include <resize/names.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <tuple>

namespace resize {

namespace {

struct Folder {
    dev_t dev;
    ino_t ino;
    std::string name;
    int fd;
};

}  // namespace

SetLock::SetLock(const std::string &base, const std::function<void(const std::string &)> &on_wait) {
    std::vector<std::string> names = {folder_of(base)};
    for (const char *extension : map_extensions) names.push_back(folder_of(output_target(base + extension)));
    std::vector<Folder> folders;
    for (const std::string &name : names) {
        const int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st;
        if (fd < 0) continue;
        if (fstat(fd, &st) != 0 ||
            std::ranges::any_of(folders, [&](const Folder &f) { return f.dev == st.st_dev && f.ino == st.st_ino; })) {
            close(fd);
            continue;
        }
        folders.push_back({st.st_dev, st.st_ino, name, fd});
    }
    std::ranges::sort(folders, {}, [](const Folder &f) { return std::tie(f.dev, f.ino); });
    for (const Folder &f : folders) {
        fds_.push_back(f.fd);
        if (flock(f.fd, LOCK_EX | LOCK_NB) == 0) continue;
        on_wait(f.name);
        while (flock(f.fd, LOCK_EX) != 0 && errno == EINTR) {}
    }
}

SetLock::~SetLock() {
    for (const int fd : fds_) close(fd);
}

}  // namespace resize
