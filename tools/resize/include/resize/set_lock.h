// The lock of a map set while a run writes or recovers it: a lock on every
// folder its files (and their targets) lie in, so that two runs writing into
// one folder take turns and a recovery never meets a run at work.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace resize {

class SetLock {
public:
    // Waits for the lock; on_wait(folder) is called first when another run
    // holds it. Folders that don't exist are not locked: nothing can be
    // written there.
    SetLock(const std::string &base, const std::function<void(const std::string &)> &on_wait);
    ~SetLock();
    SetLock(const SetLock &) = delete;
    SetLock &operator=(const SetLock &) = delete;

private:
    std::vector<int> fds_;
};

}  // namespace resize
