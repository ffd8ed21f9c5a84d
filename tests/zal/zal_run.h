// Runs the built zal in a scratch folder and captures both its streams, or
// measures the memory a command line that runs it takes.
#pragma once

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "testkit.h"

namespace zal_test {

struct Run {
    std::vector<std::string> args;
    std::string cwd;
    std::string stdin_text;
    std::vector<std::pair<std::string, std::string>> env;  // set in the child only
};

inline testkit::Outcome run(const Run &r) {
    return testkit::in_child(
        [&] {
            if (!r.cwd.empty() && chdir(r.cwd.c_str()) != 0) _exit(126);
            unsetenv("NO_COLOR");
            for (const auto &[name, value] : r.env) setenv(name.c_str(), value.c_str(), 1);
            std::vector<char *> argv{const_cast<char *>(ZAL_BIN)};
            for (const auto &a : r.args) argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(ZAL_BIN, argv.data());
            _exit(127);
        },
        r.stdin_text, true);
}

// zal check with arguments in dir.
inline testkit::Outcome check(const testkit::TempDir &dir, std::vector<std::string> args) {
    args.insert(args.begin(), "check");
    return run({args, dir.path().string(), "", {}});
}

// The largest resident size, in KB, of a shell command and of what it runs,
// in dir, with $ZAL the built zal and $TMPDIR dir; -1 unless it exits 0. The
// shell starts with the memory this process holds, so a test holds little
// when it measures.
inline long peak_kb(const testkit::TempDir &dir, const std::string &command) {
    std::fflush(nullptr);
    malloc_trim(0);  // what earlier tests freed is not counted
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        setenv("TMPDIR", dir.path().c_str(), 1);
        setenv("ZAL", ZAL_BIN, 1);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

}  // namespace zal_test
