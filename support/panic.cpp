// Panic family: the framed fatal report, the quiet variants and the version.
#include <duvazav.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#ifdef DUVAZAV_FUZZ_RECOVERABLE
#include "fuzz_refusal.h"
#endif

namespace {

int panic_active = 0;

// Every panic ends the run here. A fuzz build hands control back to the
// fuzz target instead, ready for the next panic.
[[noreturn]] void end_run() {
#ifdef DUVAZAV_FUZZ_RECOVERABLE
    panic_active = 0;
    throw duvazav::Refusal{};
#else
    std::exit(1);
#endif
}

constexpr int frame_width = 79;

// One framed line: the border row, a carriage return, then the text over it.
void frame_line(const char *text) {
    std::string line = "*" + std::string(frame_width - 2, ' ') + "*\r* ";
    std::fputs(line.c_str(), stdout);
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
}

void frame(const char *title, const char *message, const char *detail) {
    std::string top = title;
    top.append(frame_width - top.size(), '*');
    std::fputs(top.c_str(), stdout);
    std::fputc('\n', stdout);
    frame_line(message);
    if (detail) frame_line(detail);
    std::fputs((std::string(frame_width, '*') + "\n\n\n").c_str(), stdout);
}

}  // namespace

extern "C" {

unsigned char ilog_nopanic = 0;

void osko_panic(const char *message, const char *detail) {
    if (ilog_nopanic) end_run();
    if (panic_active) {
        std::fputs("Panic Panic\n", stdout);
        end_run();
    }
    panic_active = 1;
    osko_userexitfunction();
    std::fputs("(!)\n", stdout);
    frame("* PANIC: ", message, detail);
    // The texts go to the log as data, never as a format.
    std::string logged = std::string("PANIC:\n\n") + message + "\n" + (detail ? detail : "") + "\n";
    ilog_quiet("%s", logged.c_str());
    if (std::getenv("SUPERPANIC")) {
        std::fflush(stdout);  // the report must not die with the trap
        osko_superpanic();
    }
    end_run();
}

void osko_safepanic(const char *message, const char *detail) {
    if (ilog_nopanic) end_run();
    frame("* SAFEPANIC: ", message, detail);
    end_run();
}

void osko_superpanic(void) {
    std::fputs("Causing an exception...\n", stderr);
    std::raise(SIGTRAP);
}

void osko_complain(const char *message) {
    std::fputs(message, stdout);
    std::fputs("\nPress enter to continue.\n", stdout);
    std::fflush(stdout);
    char byte;
    (void)!read(0, &byte, 1);
}

const char *osko_get_version(void) { return "V1.04 (built Nov  6 2001 at 23:01:09)"; }

}  // extern "C"
