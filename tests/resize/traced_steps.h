// A run's steps as strace sees them: the system calls of one traced run in
// order, and a run that a signal stops at a chosen one of them, so that a
// kill or an interrupt lands at the same step however busy the machine is.
#pragma once

#include "resize_run.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace resize_run {

// One system call of a run: its name, which call of that name it was
// (counting from 1) and its line in the trace.
struct Step {
    std::string call;
    int nth = 0;
    std::string line;
};

// argv run in dir under strace; the calls traced are given as strace's
// trace= takes them ("write,rename"). The run must be one thread, as strace
// counts each thread's calls apart.
inline std::vector<Step> steps_of(const testkit::TempDir &dir, const std::vector<std::string> &argv,
                                  const std::string &input, const std::string &calls, int *status = nullptr) {
    const testkit::TempDir scratch;
    const std::string trace = scratch.file("trace");
    std::vector<std::string> traced = {
        "env", sanitizer_options("detect_leaks=0"), "strace", "-f", "-qq", "-o", trace, "-e", "trace=" + calls};
    traced.insert(traced.end(), argv.begin(), argv.end());
    const Finished run = run_in(dir, traced, input);
    if (status) *status = run.status;
    std::vector<Step> steps;
    std::string pid;
    std::istringstream lines(testkit::read_file(trace));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string at, rest;
        words >> at >> rest;
        if (pid.empty()) pid = at;
        EXPECT_EQ(at, pid) << "a second thread or process: " << line;
        const size_t open = rest.find('(');
        if (open == std::string::npos || rest.starts_with("<...")) continue;
        Step step{rest.substr(0, open), 1, line};
        for (const Step &s : steps) step.nth += s.call == step.call;
        steps.push_back(step);
    }
    return steps;
}

// argv run in dir with the signal (strace's name: "KILL", "INT") sent as it
// enters the step's call. A kill there stops it before the call is made.
inline Finished signalled_at(const testkit::TempDir &dir, const std::vector<std::string> &argv,
                             const std::string &input, const Step &step, const std::string &signal) {
    std::vector<std::string> traced = {"env",
                                       sanitizer_options("detect_leaks=0"),
                                       "strace",
                                       "-f",
                                       "-qq",
                                       "-o",
                                       "/dev/null",
                                       "-e",
                                       "trace=" + step.call,
                                       "-e",
                                       "inject=" + step.call + ":signal=" + signal +
                                           ":when=" + std::to_string(step.nth)};
    traced.insert(traced.end(), argv.begin(), argv.end());
    return run_in(dir, traced, input);
}

}  // namespace resize_run
