// The window moves on by large steps: a mapping costs little for the pages
// it covers, and the kernel maps the pages of a fault's neighbourhood at once.
// (Mapping the whole window when it is made, MAP_POPULATE, saved some CPU
// time but made an extension of an 8192 x 8192 map take twice as long.)
#include "file_window.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace resize {

namespace {

constexpr int64_t window_size = int64_t{8} << 20;

int64_t physical_size(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 ? st.st_size : 0;
}

}  // namespace

FileWindow::FileWindow(const InputFile &file) : file_(file), physical_end_(physical_size(file.fd())) {}

FileWindow::~FileWindow() { unmap(); }

void FileWindow::unmap() {
    if (map_) munmap(const_cast<std::byte *>(map_), map_size_);
    map_ = nullptr;
    map_size_ = 0;
}

// Maps from the page that holds `from` on, up to `to` at least and as far as
// the window reaches, never past the file's end (a page beyond it could not
// be read).
bool FileWindow::map(int64_t from, int64_t to) {
    unmap();
    const int64_t page = sysconf(_SC_PAGESIZE);
    const int64_t start = from / page * page;
    const int64_t end = std::min(physical_end_, std::max(to, start + window_size));
    void *p = mmap(nullptr, static_cast<size_t>(end - start), PROT_READ, MAP_PRIVATE, file_.fd(), start);
    if (p == MAP_FAILED) return false;
    map_ = static_cast<const std::byte *>(p);
    map_at_ = start;
    map_size_ = static_cast<size_t>(end - start);
    return true;
}

bool FileWindow::moves(int64_t position, size_t size) const {
    const int64_t from = file_.physical(position);
    return !map_ || from < map_at_ || from + static_cast<int64_t>(size) > map_at_ + static_cast<int64_t>(map_size_);
}

std::optional<std::span<const std::byte>> FileWindow::view(int64_t position, size_t size) {
    const int64_t from = file_.physical(position);
    const int64_t to = from + static_cast<int64_t>(size);
    // Bytes past the physical file's end, or a file that can't be mapped,
    // are left to the caller.
    if (to > physical_end_ || (moves(position, size) && !map(from, to))) return std::nullopt;
    return std::span(map_ + (from - map_at_), size);
}

}  // namespace resize
