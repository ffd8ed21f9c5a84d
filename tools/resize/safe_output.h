// An output file written under a temporary name in its own folder and moved
// to its name only when it is complete, so that a failure or a kill never
// leaves a half-written file under that name. Every write, the close and the
// move are checked; a failure fails the run naming the file (resize_error.h).
// A run of the resizer holds every output back until the last one is
// complete; the switch of the map set then moves them all (set_switch.h).
#pragma once

#include <resize/input_file.h>
#include <resize/resize_error.h>

#include <duvazav_files.h>

#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace resize {

// A complete output waiting under its temporary name, still open so that
// its data can be synced before the move.
struct HeldOutput {
    std::string name;  // as the user gave it, for messages
    duvazav::AtomicFile file;
};

// Fails with cannot_write.
[[noreturn]] void unable_to_write(const std::string &name, int error);

// Fails unless the file's temporary was made and registered; `failure`
// makes the error of one that could not be made from its errno.
void check_created(const duvazav::AtomicFile &file, const std::function<ResizeError(int error)> &failure);

class SafeOutput {
public:
    // Fails with cannot_create on a file that can't be created.
    explicit SafeOutput(std::string name);
    SafeOutput(const SafeOutput &) = delete;
    SafeOutput &operator=(const SafeOutput &) = delete;
    // The temporary file goes with the output unless it was committed.

    void write(std::span<const std::byte> bytes);
    // Writes the pieces one after another (they may be changed on the way);
    // pieces that lie in a mapping of `source` that no longer holds them fail
    // as a file cut short.
    void write(std::span<iovec> pieces, const InputFile &source);
    // Appends length bytes of an old file from that position, copied by the
    // kernel where it can; returns how many the file holds (fewer at its end).
    int64_t copy(const InputFile &from, int64_t position, int64_t length);
    // Appends count zero bytes as a hole: nothing is written, the file reads
    // the same.
    void skip(int64_t count);
    // Syncs and closes the file and moves it to its name, or holds it back
    // when moves are held.
    void commit();

    // From now on, complete outputs wait under their temporary names, so that
    // a run that fails in a later pass leaves every file it would replace as
    // it was. A run that ends before they are taken removes them.
    static void hold_moves();
    // The held outputs, in the order they were committed, for the switch.
    static std::vector<HeldOutput> &held_outputs();
    // Closes and removes the held outputs: for a run that fails before its
    // switch takes them.
    static void drop_held();

private:
    [[noreturn]] void fail(int error);
    int64_t copy_through_buffer(const InputFile &from, int64_t position, int64_t length);

    std::string name_;  // as the user gave it, for messages
    duvazav::AtomicFile file_;
    bool buffered_ = false;          // the kernel cannot copy between these files
    std::vector<std::byte> buffer_;  // for copies through memory, made once
};

}  // namespace resize
