// Runs the built pagelint on scripts written to a scratch folder.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "testkit.h"

namespace lint {

// Output and status of pagelint run in dir with the given arguments.
inline testkit::Outcome run_in(const testkit::TempDir &dir, const std::vector<std::string> &args) {
    return testkit::run(PAGELINT_BIN, args, "", dir.path().string());
}

// The report on one script, without its "Checking" line; the run must end
// with status 0.
inline std::string report_of(const std::string &script) {
    testkit::TempDir dir;
    testkit::write_file(dir.file("s.txt"), script);
    const testkit::Outcome o = run_in(dir, {"s.txt"});
    EXPECT_EQ(o.status, 0);
    const std::string heading = "Checking s.txt\n";
    EXPECT_EQ(o.out.substr(0, heading.size()), heading);
    return o.out.substr(std::min(heading.size(), o.out.size()));
}

// A message names a page as "%s" does: up to its first NUL byte.
inline std::string shown(const std::string &name) { return name.substr(0, name.find('\0')); }

}  // namespace lint
