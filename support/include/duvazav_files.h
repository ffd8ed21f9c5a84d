// Files written whole or not at all, for C++ callers: the content goes to a
// temporary in the target's folder, registered for removal however the
// process ends short of a signal that can't be caught, and takes the
// target's name only once it is complete and synced. Failures come back as
// errno values.
#pragma once

#include <sys/types.h>

#include <string>

namespace duvazav {

// The temporaries made and not yet moved into place, in a fixed table, so
// that a signal handler can remove them: it neither allocates nor meets the
// table half-changed.
namespace temporaries {

enum class Added { yes, name_too_long, table_full };

// Registers the file; one that can't be registered is the caller's to remove.
[[nodiscard]] Added add(const std::string &path);
// The file was moved to its name, removed, or is kept on purpose.
void forget(const std::string &path);
// Unlinks every file still registered; safe inside a signal handler.
void remove_all() noexcept;

}  // namespace temporaries

// The permissions a new file gets: 0666 less the umask.
mode_t new_file_mode();

// The folder a file lies in, "." for a bare name.
std::string folder_of(const std::string &file);

// Syncs a folder, so that the renames and removals made in it last; false
// (errno set) when it can't.
bool sync_folder(const std::string &folder);

class AtomicFile {
public:
    // Makes the temporary named by pattern, which ends in XXXXXX and lies in
    // the target's folder, with the given mode, and registers it before a
    // signal can find it unregistered. Without it, error() or registered()
    // tells why.
    AtomicFile(std::string target, std::string pattern, mode_t mode);
    AtomicFile(AtomicFile &&other) noexcept;
    AtomicFile &operator=(AtomicFile &&) = delete;
    // Closes and removes the temporary unless it took its name or is kept.
    ~AtomicFile();

    bool is_open() const { return fd_ >= 0; }
    int error() const { return error_; }  // errno of the creation
    temporaries::Added registered() const { return registered_; }
    int fd() const { return fd_; }
    const std::string &target() const { return target_; }
    const std::string &temporary() const { return temporary_; }

    // Syncs the data and closes the file: 0 or errno.
    int sync_and_close();
    // Syncs and closes, moves the temporary to the target's name and syncs
    // the folder: 0 or errno. After a failure the temporary is removed.
    int commit();
    // Leaves the temporary where it is, no longer registered: something
    // else (a journal) answers for it now.
    void keep();

private:
    void discard();

    std::string target_, temporary_;
    int fd_ = -1;
    int error_ = 0;
    temporaries::Added registered_ = temporaries::Added::yes;
    bool kept_ = false;
};

}  // namespace duvazav
