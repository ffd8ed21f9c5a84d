// pagelint: checks the conversation scripts named on the command line, one
// report per file, all on standard output.
#include <cstdio>
#include <new>

#include "process_file.h"
#include "report.h"

int main(int argc, char **argv) {
    using pagelint::say;
    if (argc < 2) {
        say("NPC link checker 1.1\n");
        say("Syntax: pagelint <filenames>\n");
        return 1;
    }
    try {
        for (int i = 1; i < argc; ++i) pagelint::process_file(argv[i]);
    } catch (const std::bad_alloc &) {
        std::fputs("Out of memory, quitting\n", stdout);
        return 1;
    }
    return 0;
}
