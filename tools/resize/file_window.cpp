// The window moves on by large steps: a mapping costs little for the pages
// it covers, and the kernel maps the pages of a fault's neighbourhood at once.
// A page of the mapping that the file no longer holds raises SIGBUS; the
// copy from the mapping is the only place it can come from, and the handler
// jumps back out of it.
#include "file_window.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstring>

namespace {

constexpr int64_t window_size = int64_t{8} << 20;

int64_t physical_size(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 ? st.st_size : 0;
}

// Where the handler goes back to while a copy from a mapping runs; the
// fences keep the copy between the two stores.
sigjmp_buf *volatile copy_guard = nullptr;

void on_bus_error(int signal) {
    if (copy_guard) siglongjmp(*copy_guard, 1);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

FileWindow::FileWindow(const InputFile &file) : file_(file), physical_end_(physical_size(file.fd())) {
    struct sigaction action = {};
    action.sa_handler = on_bus_error;
    sigaction(SIGBUS, &action, &previous_bus_);
}

FileWindow::~FileWindow() {
    unmap();
    sigaction(SIGBUS, &previous_bus_, nullptr);
}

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

size_t FileWindow::read(int64_t position, std::span<std::byte> out) {
    if (position < 0 || position >= file_.length()) return 0;
    out = out.first(
        static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(out.size()), file_.length() - position)));
    const int64_t from = file_.physical(position);
    const int64_t to = from + static_cast<int64_t>(out.size());
    const bool mapped = map_ && from >= map_at_ && to <= map_at_ + static_cast<int64_t>(map_size_);
    // Bytes past the physical file's end, or a file that can't be mapped,
    // are read as the streams read them.
    if (to > physical_end_ || !(mapped || map(from, to))) return file_.read_at(position, out);
    // The signal mask is not saved: a jump ends the run.
    sigjmp_buf jump;
    if (sigsetjmp(jump, 0) != 0) {
        copy_guard = nullptr;
        file_.cut_short();
    }
    copy_guard = &jump;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(out.data(), map_ + (from - map_at_), out.size());
    std::atomic_signal_fence(std::memory_order_seq_cst);
    copy_guard = nullptr;
    return out.size();
}
