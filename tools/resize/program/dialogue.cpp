// The console dialogue of a resizer run.
#include "dialogue.h"

#include "stop.h"

#include <resize/names.h>

#include <cstdio>

namespace resize {

namespace {

// Got::other passes through, so each caller decides whether input that is no number means a repeat
// or the old value.
void expect(Got got) {
    if (got == Got::end) stop("End of input: the map was not resized.\n");
}

void check_base_length(const std::string &base) {
    if (!base_length_fits(base)) stop("The base name is longer than %zu characters.\n", max_base_length);
}

// A number, or the same prompt again after the rest of the line is dropped.
int32_t ask_offset(ConsoleInput &in, const char *prompt, bool flush) {
    for (;;) {
        std::fputs(prompt, stdout);
        if (flush) in.flush();
        int32_t value = 0;
        const Got got = in.number(value);
        expect(got);
        if (got == Got::value) return value;
        // The refused text is still unread; without this the next round would meet the same
        // characters and repeat the prompt forever.
        in.discard_line();
    }
}

}  // namespace

std::string input_base_name(const char *argument) {
    const std::string base = without_map_extension(argument);
    check_base_length(base);
    // The dot is looked for in the whole argument, so "maps.d/a" prints the line too, although no
    // extension is cut.
    if (std::string(argument).find('.') != std::string::npos) std::printf("Filename base is '%s'\n\n", base.c_str());
    return base;
}

MapSize ask_size(ConsoleInput &in, MapSize old) {
    // Declared outside the loop: after a refused 128x128 the next round starts from 128x128, not
    // from the old size.
    MapSize entered = old;
    for (;;) {
        std::fputs("Enter the width of the map:\n", stdout);
        // Drops what follows the answer on its line, such as the "o" of "no", before the width is
        // read.
        in.flush();
        expect(in.number(entered.width));
        std::fputs("Enter the height of the map:\n", stdout);
        // No flush here, so "64 32" on one line gives both numbers. Input that isn't a number
        // stays unread and goes on to the next reader.
        expect(in.number(entered.height));
        std::printf("\n\n\nThe new map will be %dx%d, and require %uKB of memory.\n", entered.width, entered.height,
                    memory_kb(entered));
        std::fputs("Is this okay? (Y/N)\n", stdout);
        int answer = 0;
        expect(in.answer(answer));
        if (answer != 'y' && answer != 'Y') continue;
        if (usable(entered)) return entered;
        std::printf("A map must be at least 1x1 and hold at most %lld cells.\n", static_cast<long long>(max_cells));
    }
}

Offsets ask_offsets(ConsoleInput &in) {
    Offsets at;
    // The flush drops the "es" of a "yes" given to the size question; the Y offset goes without
    // one, so "8 16" on a single line answers both prompts.
    at.x = ask_offset(in, "Enter the X offset to copy from (0 = left):\n", true);
    at.y = ask_offset(in, "Enter the Y offset to copy from (0 = top):\n", false);
    return at;
}

std::string ask_output_base(ConsoleInput &in) {
    std::fputs("Enter the file to save to (without extension):\n", stdout);
    std::string base;
    // The line end left after the Y offset is skipped as white space and so isn't taken for an
    // empty name.
    expect(in.word(base));
    check_base_length(base);
    return base;
}

}  // namespace resize
