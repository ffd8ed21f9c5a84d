// The handlers of the interrupts a run cleans up after.
#include "interrupts.h"

#include "temporaries.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int caught[] = {SIGINT, SIGTERM, SIGHUP};

const char *message(int signal) {
    switch (signal) {
    case SIGINT: return "Interrupted (SIGINT): the map was not resized.\n";
    case SIGTERM: return "Terminated (SIGTERM): the map was not resized.\n";
    default: return "Hung up (SIGHUP): the map was not resized.\n";
    }
}

void on_interrupt(int signal) {
    temporaries::remove_all();
    const char *text = message(signal);
    (void)!write(STDERR_FILENO, text, std::strlen(text));
    _exit(128 + signal);
}

sigset_t caught_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : caught) sigaddset(&set, s);
    return set;
}

}  // namespace

void catch_interrupts() {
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

InterruptsWait::InterruptsWait() {
    const sigset_t set = caught_set();
    sigprocmask(SIG_BLOCK, &set, &previous_);
}

InterruptsWait::~InterruptsWait() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
