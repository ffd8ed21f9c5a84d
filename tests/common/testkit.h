// Test helpers: run code or a program in a child process and capture what it
// prints, and scratch folders with small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace testkit {

struct Outcome {
    int status = -1;  // exit status, or 128 + signal number
    std::string out;  // everything written to standard output
    std::string err;  // standard error, when asked for
};

inline int decode_status(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

inline std::string drain(int fd) {
    std::string out;
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    return out;
}

// Runs fn in a forked child with standard output going to a pipe (and
// standard input from stdin_text); with capture_err, standard error goes to
// a scratch file read afterwards. The child exits 0 if fn returns.
inline Outcome in_child(const std::function<void()> &fn, const std::string &stdin_text = "", bool capture_err = false) {
    std::fflush(nullptr);
    int out_pipe[2], in_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(in_pipe) != 0) return {};
    std::FILE *err_file = capture_err ? std::tmpfile() : nullptr;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        if (err_file) dup2(fileno(err_file), 2);
        dup2(in_pipe[0], 0);
        close(out_pipe[0]);
        close(out_pipe[1]);
        close(in_pipe[0]);
        close(in_pipe[1]);
        fn();
        std::fflush(nullptr);
        _exit(0);
    }
    close(out_pipe[1]);
    close(in_pipe[0]);
    // A child that ends before it reads its input must not take this
    // process down with SIGPIPE.
    const auto previous = signal(SIGPIPE, SIG_IGN);
    (void)!write(in_pipe[1], stdin_text.data(), stdin_text.size());
    signal(SIGPIPE, previous);
    close(in_pipe[1]);
    Outcome o;
    o.out = drain(out_pipe[0]);
    close(out_pipe[0]);
    int raw = 0;
    waitpid(pid, &raw, 0);
    o.status = decode_status(raw);
    if (err_file) {
        std::rewind(err_file);
        o.err = drain(fileno(err_file));
        std::fclose(err_file);
    }
    return o;
}

// Runs a program with arguments, feeding stdin_text, in the folder cwd (if
// given); captures its standard output.
inline Outcome run(const std::string &program, const std::vector<std::string> &args, const std::string &stdin_text = "",
                   const std::string &cwd = "") {
    return in_child(
        [&] {
            if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
            std::vector<char *> argv;
            argv.push_back(const_cast<char *>(program.c_str()));
            for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        },
        stdin_text);
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "zaltest-XXXXXX").string();
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        path_ = mkdtemp(buf.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &path() const { return path_; }
    std::string file(const std::string &name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void write_file(const std::string &path, const std::string &bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// In one piece through the stream buffer, which stays quick for files of many
// megabytes in unoptimised builds too.
inline std::string read_file(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << f.rdbuf();
    return std::move(bytes).str();
}

inline bool exists(const std::string &path) { return std::filesystem::exists(path); }

// Whether Debian's strace is there, for the tests that trace system calls or
// inject faults and signals at them (scripts/setup-deps.sh --test installs it).
inline bool have_strace() { return access("/usr/bin/strace", X_OK) == 0; }

// The sanitizer build's options with more of them, as `env` takes them: its
// leak check can't run under ptrace, and its runtime must come first unless
// told otherwise.
inline std::string sanitizer_options(const std::string &more) {
    const char *given = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (given ? given : "") + ":" + more;
}

// What osko_panic prints on standard output for a message and a detail.
inline std::string panic_frame(const std::string &message, const std::string &detail) {
    const auto line = [](const std::string &text) { return "*" + std::string(77, ' ') + "*\r* " + text + "\n"; };
    return "(!)\n* PANIC: " + std::string(70, '*') + "\n" + line(message) + line(detail) + std::string(79, '*') +
           "\n\n\n";
}

}  // namespace testkit
