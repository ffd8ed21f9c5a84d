// Interrupts of a run that writes through temporaries (SIGINT, SIGTERM,
// SIGHUP): the temporaries are removed, one line goes to standard error and
// the run ends with status 128 + the signal's number. A file-size limit makes
// writes fail with EFBIG instead of ending the run by SIGXFSZ.
#pragma once

#include <signal.h>

namespace resize {

// The line is "Interrupted (SIGINT): " and the outcome, as "the map was not
// resized".
void catch_interrupts(const char *outcome = "the map was not resized");

// Interrupts wait while one lives: for the steps between making a temporary
// and registering it.
class InterruptsWait {
public:
    InterruptsWait();
    ~InterruptsWait();
    InterruptsWait(const InterruptsWait &) = delete;
    InterruptsWait &operator=(const InterruptsWait &) = delete;

private:
    sigset_t previous_;
};

// From the first move of the final switch on, an interrupt waits: the switch
// and the run end as if it had come later, and nothing of it is lost.
void defer_interrupts();

}  // namespace resize
