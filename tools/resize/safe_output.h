// An output file written under a temporary name in its own folder and moved
// to its name only when it is complete, so that a failure or a kill never
// leaves a half-written file under that name. Every write, the close and the
// move are checked; a failure ends the run with a message naming the file.
#pragma once

#include <cstddef>
#include <span>
#include <string>

class SafeOutput {
public:
    // Ends the run in the panic of a file that can't be created, naming it.
    explicit SafeOutput(std::string name);
    SafeOutput(const SafeOutput &) = delete;
    SafeOutput &operator=(const SafeOutput &) = delete;
    // Removes the temporary file unless the output was committed.
    ~SafeOutput();

    void write(std::span<const std::byte> bytes);
    // Closes the file and moves it to its name.
    void commit();

private:
    [[noreturn]] void fail(int error);

    std::string name_;    // as the user gave it, for messages
    std::string target_;  // the file that receives the content
    std::string temp_;
    int fd_ = -1;
};
