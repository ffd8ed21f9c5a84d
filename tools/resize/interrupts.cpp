// The handlers of the interrupts a run cleans up after.
#include <resize/interrupts.h>

#include <duvazav_files.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iterator>

namespace resize {

namespace {

constexpr int caught[] = {SIGINT, SIGTERM, SIGHUP};

// The line of each signal, made before any is caught: the handler only
// writes it, in one piece.
char lines[std::size(caught)][256];

const char *opening(int signal) {
    switch (signal) {
        case SIGINT: return "Interrupted (SIGINT): ";
        case SIGTERM: return "Terminated (SIGTERM): ";
        default: return "Hung up (SIGHUP): ";
    }
}

void on_interrupt(int signal) {
    duvazav::temporaries::remove_all();
    for (std::size_t i = 0; i < std::size(caught); ++i)
        if (caught[i] == signal) (void)!write(STDERR_FILENO, lines[i], std::strlen(lines[i]));
    _exit(128 + signal);
}

sigset_t caught_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : caught) sigaddset(&set, s);
    return set;
}

}  // namespace

void catch_interrupts(const char *outcome) {
    for (std::size_t i = 0; i < std::size(caught); ++i)
        std::snprintf(lines[i], sizeof lines[i], "%s%s.\n", opening(caught[i]), outcome);
    struct sigaction action = {};
    action.sa_handler = on_interrupt;
    action.sa_mask = caught_set();  // one handler at a time
    for (const int s : caught) sigaction(s, &action, nullptr);
    signal(SIGXFSZ, SIG_IGN);
}

void defer_interrupts() {
    const sigset_t set = caught_set();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace resize
