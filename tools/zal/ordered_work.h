// Work on many items across threads, handed back on the calling thread in
// item order: workers run ahead of the hand-over by at most a window, so
// that results wait in memory only that long.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace zal {

// Calls work(i) for every i below count on `workers` threads, and take(i,
// result) on the calling thread for i = 0, 1, ... in order. take returns
// false to stop: no later result is taken and workers start no new item. An
// exception from work(i) is thrown from here when item i's turn comes;
// std::system_error when not one thread can be started.
template <class Result>
void run_in_order(std::size_t count, unsigned workers, const std::function<Result(std::size_t)> &work,
                  const std::function<bool(std::size_t, Result &)> &take) {
    if (count == 0) return;
    if (workers == 0) workers = 1;
    if (workers > count) workers = static_cast<unsigned>(count);
    const std::size_t window = std::size_t{4} * workers;

    struct Slot {
        std::optional<Result> result;
        std::exception_ptr failure;
        bool done = false;
    };
    std::vector<Slot> slots(window);
    std::mutex mutex;
    std::condition_variable finished;  // a slot was filled
    std::condition_variable freed;     // the hand-over moved on, or stopped
    std::size_t next = 0;              // the next item a worker takes
    std::size_t taken = 0;             // items handed over so far
    bool stop = false;

    const auto worker = [&] {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock lock(mutex);
                freed.wait(lock, [&] { return stop || next >= count || next < taken + window; });
                if (stop || next >= count) return;
                i = next++;
            }
            Slot done;
            try {
                done.result.emplace(work(i));
            } catch (...) {
                done.failure = std::current_exception();
            }
            done.done = true;
            {
                std::lock_guard lock(mutex);
                slots[i % window] = std::move(done);
            }
            finished.notify_one();  // only the calling thread waits there
        }
    };
    const auto halt = [&] {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        freed.notify_all();
    };
    std::vector<std::jthread> threads;
    threads.reserve(workers);
    // Fewer threads than asked for (the system refused more) still do all
    // the work; none at all is a failure.
    for (unsigned t = 0; t < workers; ++t) {
        try {
            threads.emplace_back(worker);
        } catch (const std::system_error &) {
            if (!threads.empty()) break;
            throw;
        }
    }
    try {
        for (std::size_t i = 0; i < count; ++i) {
            Slot slot;
            {
                std::unique_lock lock(mutex);
                finished.wait(lock, [&] { return slots[i % window].done; });
                slot = std::move(slots[i % window]);
                slots[i % window] = Slot{};
                taken = i + 1;
            }
            // One item more may start: waking every waiting worker for it
            // cost more than the checks of small files.
            freed.notify_one();
            if (slot.failure) std::rethrow_exception(slot.failure);
            if (!take(i, *slot.result)) break;
        }
    } catch (...) {
        halt();
        throw;
    }
    halt();
}

}  // namespace zal
