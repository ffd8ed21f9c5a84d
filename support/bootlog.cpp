// Bootlog: every message is appended to the log file, which is closed again
// at once so that the message is on disk when the call returns.
#include <duvazav.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char *bootlog_file = nullptr;  // the caller's text, not a copy
FILE *lpt_stream = nullptr;

std::string format_text(const char *format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string text(static_cast<size_t>(n), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void put(const std::string &text, FILE *stream) { std::fwrite(text.data(), 1, text.size(), stream); }

// The file and printer destinations shared by ilog_text and ilog_quiet.
void append(const std::string &text) {
    FILE *log = std::fopen(bootlog_file, "a");
    if (!log) osko_panic("Could not append to log file", bootlog_file);
    put(text, log);
    std::fclose(log);
    if (lpt_stream) {
        put(text, lpt_stream);
        std::fflush(lpt_stream);
    }
}

}  // namespace

extern "C" {

unsigned char ilog_logoff = 0;

void ilog_start(const char *logfile, const char *backupfile) {
    if (bootlog_file) osko_panic("Bootlog already started", nullptr);
    // Keep one generation of the previous log; there may be none.
    std::remove(backupfile);
    std::rename(logfile, backupfile);
    bootlog_file = logfile;
    lpt_stream = nullptr;
    if (std::getenv("LPTDEBUG")) {
        lpt_stream = std::fopen("prn", "w");
        if (!lpt_stream) osko_panic("Can't open LPT for debugging", nullptr);
    }
}

void ilog_stop(void) {
    bootlog_file = nullptr;
    if (lpt_stream) {
        std::fclose(lpt_stream);
        lpt_stream = nullptr;
    }
}

void ilog_text(const char *format, ...) {
    if (ilog_logoff) return;
    if (!bootlog_file) osko_panic("ilog_text() - Missing call to ilog_start", nullptr);
    va_list args;
    va_start(args, format);
    const std::string text = format_text(format, args);
    va_end(args);
    put(text, stdout);
    append(text);
}

void ilog_quiet(const char *format, ...) {
    if (ilog_logoff || !bootlog_file) return;
    va_list args;
    va_start(args, format);
    const std::string text = format_text(format, args);
    va_end(args);
    append(text);
}

}  // extern "C"
