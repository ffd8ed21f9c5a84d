// Runs the built zal in a scratch folder and captures both its streams.
#pragma once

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

}  // namespace zal_test
