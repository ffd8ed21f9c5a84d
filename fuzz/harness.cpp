// The shared parts of the fuzz targets.
#include "harness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#ifdef DUVAZAV_FUZZ_RECOVERABLE
#include "fuzz_refusal.h"
#endif

namespace fuzz {

namespace {

struct Folder {
    std::string path;
    // A forked child inherits this value unchanged, so its own getpid() no longer matches.
    pid_t owner = getpid();

    Folder() {
        std::error_code ec;
        // With ec passed, a missing /dev/shm gives false instead of throwing.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "zalfuzz-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = name.data();
    }
    // Children that end through exit must leave the folder to their parent.
    ~Folder() {
        std::error_code ec;
        if (getpid() == owner) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

const std::string &work_folder() {
    // Made on the first call; if that happens inside guarded's child, the parent never sees that
    // folder and makes another.
    static const Folder folder;
    return folder.path;
}

std::string put_file(const std::string &name, Bytes bytes) {
    const std::string path = work_folder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffer, so a late write failure still shows in good().
    out.close();
    expect(out.good(), "the input could not be written to the work folder");
    return path;
}

std::string read_back(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened gives an empty string, just like an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void guarded(const std::function<void()> &call) {
#ifdef DUVAZAV_FUZZ_RECOVERABLE
    try {
        call();
    } catch (const duvazav::Refusal &) {}
#else
    // Output still buffered at the fork would be printed by both processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    expect(child >= 0, "fork failed");
    if (child == 0) {
        call();
        // _exit skips stdio flushing and exit handlers, so the child's output is flushed by hand.
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // An abort from expect inside the call ends the child by signal, so it falls through and
    // aborts here too.
    if (WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1)) return;
    std::fprintf(stderr, "the call ended with wait status %#x\n", static_cast<unsigned>(status));
    std::abort();
#endif
}

void expect(bool holds, const char *what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}

}  // namespace fuzz
