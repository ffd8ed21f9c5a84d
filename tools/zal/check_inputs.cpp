// Turning the arguments of `zal check` into scripts to check.
#include "check_inputs.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zal {

namespace fs = std::filesystem;

namespace {

bool is_pattern(std::string_view text) { return text.find_first_of("*?[") != std::string_view::npos; }

struct Walk {
    std::string glob;
    bool whole_path;  // the glob holds '/': it matches the path below the root
    std::vector<CheckInput> &found;

    bool matches(const fs::path &below) const {
        const std::string subject = whole_path ? below.generic_string() : below.filename().string();
        return fnmatch(glob.c_str(), subject.c_str(), whole_path ? FNM_PATHNAME : 0) == 0;
    }

    // Adds the matching files under folder (shown as `shown`), and an
    // unusable input for each folder that cannot be read.
    void folder(const fs::path &shown, const fs::path &below) {
        std::error_code error;
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(shown, error), end; !error && it != end; it.increment(error))
            entries.push_back(*it);
        if (error) {
            found.push_back({shown.string(), CheckInput::Source::unusable, error.message(), error.value()});
            return;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const auto &a, const auto &b) { return a.path().filename() < b.path().filename(); });
        for (const fs::directory_entry &entry : entries) {
            const fs::path name = entry.path().filename();
            std::error_code ignored;
            // Links to folders are not followed, so that no walk can loop;
            // only regular files are taken, as a FIFO could wait forever.
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
                folder(shown / name, below / name);
            } else if (entry.is_regular_file(ignored) && matches(below / name)) {
                found.push_back({(shown / name).string(), CheckInput::Source::path, {}, 0});
            }
        }
    }
};

}  // namespace

std::vector<CheckInput> expand_inputs(const std::vector<std::string> &arguments, std::string_view glob,
                                      std::string_view stdin_name) {
    std::vector<CheckInput> inputs;
    for (const std::string &argument : arguments) {
        if (argument == "-") {
            inputs.push_back({std::string(stdin_name), CheckInput::Source::standard_input, {}, 0});
            continue;
        }
        std::error_code error;
        const fs::file_status status = fs::status(argument, error);
        if (fs::is_directory(status)) {
            const std::size_t before = inputs.size();
            Walk walk{std::string(glob), glob.find('/') != std::string_view::npos, inputs};
            walk.folder(argument, {});
            if (inputs.size() == before)
                inputs.push_back({argument, CheckInput::Source::unusable,
                                  "no file in this folder matches '" + std::string(glob) + "'", 0});
        } else if (!fs::exists(status) && is_pattern(argument)) {
            inputs.push_back({argument, CheckInput::Source::unusable, "no file matches this pattern", 0});
        } else {
            inputs.push_back({argument, CheckInput::Source::path, {}, 0});
        }
    }
    return inputs;
}

}  // namespace zal
