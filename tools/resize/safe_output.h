// An output file written under a temporary name in its own folder and moved
// to its name only when it is complete, so that a failure or a kill never
// leaves a half-written file under that name. Every write, the close and the
// move are checked; a failure ends the run with a message naming the file.
// When the outputs replace the old files, all of them are moved only once the
// last one is complete.
#pragma once

#include "input_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class SafeOutput {
public:
    // Ends the run in the panic of a file that can't be created, naming it.
    explicit SafeOutput(std::string name);
    SafeOutput(const SafeOutput &) = delete;
    SafeOutput &operator=(const SafeOutput &) = delete;
    // Removes the temporary file unless the output was committed.
    ~SafeOutput();

    void write(std::span<const std::byte> bytes);
    // Appends length bytes of an old file from that position, copied by the
    // kernel where it can; returns how many the file held (fewer at its end).
    int64_t copy(const InputFile &from, int64_t position, int64_t length);
    // Appends count zero bytes as a hole: nothing is written, the file reads
    // the same.
    void skip(int64_t count);
    // Closes the file and moves it to its name, or holds it back for
    // move_held() when moves are held.
    void commit();

    // From now on, complete outputs wait under their temporary names, so that
    // a run that fails in a later pass leaves every file it would replace as
    // it was. A run that ends before move_held() removes them.
    static void hold_moves();
    // Moves every held output to its name, in the order they were committed.
    static void move_held();

private:
    [[noreturn]] void fail(int error);
    int64_t copy_through_buffer(const InputFile &from, int64_t position, int64_t length);

    std::string name_;    // as the user gave it, for messages
    std::string target_;  // the file that receives the content
    std::string temp_;
    int fd_ = -1;
    bool buffered_ = false;          // the kernel cannot copy between these files
    std::vector<std::byte> buffer_;  // for copies through memory, made once
};
