// One file's check: count the declarations and collect the names in one
// read, check the links in a second, then the summary. A file without
// declarations gets no summary.
#include "process_file.h"

#include <cstdio>
#include <cstdlib>

#include "page_table.h"
#include "passes.h"
#include "report.h"

namespace pagelint {

void process_file(const char *path) {
    say("Checking ", path, "\n");
    ScriptFile file(path);
    if (!file) {
        say("Cannot open file ", path, "\n");
        return;
    }
    PageTable table;
    std::vector<std::int64_t> unclosed;
    // Other allocation failures (a line longer than memory holds, say) reach
    // main, which reports them as out of memory.
    try {
        unclosed = collect_pages(file, table);
        if (pages != 0) table.sort();
    } catch (const PageIndexFull &) {
        // Nothing of this file has been reported yet.
        std::fputs("Could not allocate page index, quitting\n", stdout);
        std::exit(1);
    }
    if (pages == 0) {
        say("No pages defined!\n");
        return;
    }
    for (const std::int64_t line : unclosed) say("No ending quote in page declaration at line ", line, "\n");
    const std::int64_t errors = static_cast<std::int64_t>(unclosed.size()) + check_pages(file);
    if (errors != 0)
        say(errors, " errors found\n");
    else
        say("No errors\n");
}

}  // namespace pagelint
