// What `zal check` is asked to check: its arguments turned into a list of
// scripts in argument order, folders walked for the files their glob names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zal {

struct CheckInput {
    enum class Source {
        path,            // a file (or a pipe, a FIFO, a device) to open
        standard_input,  // "-"
        unusable,        // nothing to open: `problem` says why
    };
    std::string name;  // as the reports show it
    Source source = Source::path;
    std::string problem;  // for an unusable input
    int error = 0;        // for an unusable input: the errno of a folder or a name that cannot be read
};

// Each argument in order: "-" is standard input; a folder gives the regular
// files under it whose names match glob (fnmatch; a glob holding '/' matches the
// path below the folder), walked in byte order of the names; anything else
// is a path to open. With follow, links to folders are walked too, each
// folder once (by device and inode), and a matching name that leads to
// nothing (a dangling link, a loop of links) is unusable; without it, links
// to folders and names that lead nowhere are passed over. A folder without a
// matching file, a folder that cannot be read, and a pattern the shell left
// unexpanded because it matched nothing are unusable inputs.
std::vector<CheckInput> expand_inputs(const std::vector<std::string> &arguments, std::string_view glob,
                                      std::string_view stdin_name, bool follow);

}  // namespace zal
