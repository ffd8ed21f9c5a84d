// Interrupts of a run that writes through temporaries (SIGINT, SIGTERM,
// SIGHUP): the temporaries are removed, one line goes to standard error and
// the run ends with status 128 + the signal's number. A file-size limit makes
// writes fail with EFBIG instead of ending the run by SIGXFSZ.
#pragma once

namespace resize {

// The line is "Interrupted (SIGINT): " and the outcome, as "the map was not
// resized".
void catch_interrupts(const char *outcome = "the map was not resized");

// From the first move of the final switch on, an interrupt waits: the switch
// and the run end as if it had come later, and nothing of it is lost.
void defer_interrupts();

}  // namespace resize
