// Turning the arguments of `zal check` into scripts to check.
#include "check_inputs.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace zal {

namespace fs = std::filesystem;

namespace {

bool is_pattern(std::string_view text) { return text.find_first_of("*?[") != std::string_view::npos; }

struct Walk {
    std::string glob;
    bool whole_path;  // the glob holds '/': it matches the path below the root
    bool follow;      // links to folders are walked, and links that lead nowhere are reported
    std::vector<CheckInput> &found;
    std::set<std::pair<dev_t, ino_t>> walked{};  // each folder once, so that a loop of links ends

    bool matches(const fs::path &below) const {
        const std::string subject = whole_path ? below.generic_string() : below.filename().string();
        return fnmatch(glob.c_str(), subject.c_str(), whole_path ? FNM_PATHNAME : 0) == 0;
    }

    // Whether the folder at path is walked for the first time.
    bool first_visit(const fs::path &path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return true;  // reading it will say what is wrong
        return walked.emplace(info.st_dev, info.st_ino).second;
    }

    // Adds the matching files under folder (shown as `shown`), and an
    // unusable input for each folder that cannot be read.
    void folder(const fs::path &shown, const fs::path &below) {
        if (follow && !first_visit(shown)) return;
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
            const bool link = entry.is_symlink(ignored);
            // Without following, links to folders are left out; only regular
            // files are taken either way, as a FIFO could wait forever.
            std::error_code broken;
            const fs::file_status status = entry.status(broken);
            if (fs::is_directory(status) && (follow || !link)) {
                folder(shown / name, below / name);
            } else if (fs::is_regular_file(status) && matches(below / name)) {
                found.push_back({(shown / name).string(), CheckInput::Source::path, {}, 0});
            } else if (follow && broken && matches(below / name)) {
                // A link that leads nowhere (or round in a loop), or a name
                // that cannot be looked at, would otherwise pass for a
                // script without errors.
                found.push_back(
                    {(shown / name).string(), CheckInput::Source::unusable, broken.message(), broken.value()});
            }
        }
    }
};

}  // namespace

std::vector<CheckInput> expand_inputs(const std::vector<std::string> &arguments, std::string_view glob,
                                      std::string_view stdin_name, bool follow) {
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
            Walk walk{std::string(glob), glob.find('/') != std::string_view::npos, follow, inputs};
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
