// A fixed table of names, so that the signal handler neither allocates nor
// meets a list half-changed: a slot's name is complete before it is marked
// used, and unmarked before it changes.
#include <duvazav_files.h>

#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace duvazav::temporaries {

namespace {

struct Slot {
    std::atomic<bool> used{false};
    char path[PATH_MAX] = {};
};

// A resize holds at most its four outputs and the journal's temporary, a
// picture one.
Slot slots[8];

struct RemoveAtExit {
    ~RemoveAtExit() { remove_all(); }
} remove_at_exit;

}  // namespace

Added add(const std::string &path) {
    if (path.size() >= PATH_MAX) return Added::name_too_long;
    for (Slot &slot : slots) {
        if (slot.used.load()) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.used.store(true);
        return Added::yes;
    }
    return Added::table_full;
}

void forget(const std::string &path) {
    for (Slot &slot : slots)
        if (slot.used.load() && path == slot.path) slot.used.store(false);
}

void remove_all() noexcept {
    for (Slot &slot : slots)
        if (slot.used.exchange(false)) unlink(slot.path);
}

}  // namespace duvazav::temporaries
