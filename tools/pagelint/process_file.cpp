// One file's check: count the declarations, collect the names, check the
// links, then the summary. A file without declarations gets no summary.
#include "process_file.h"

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
    pages = count_pages(file);
    if (pages == 0) {
        say("No pages defined!\n");
        return;
    }
    PageTable table;
    std::int64_t errors = collect_pages(file, table);
    errors += check_pages(file);
    if (errors != 0)
        say(errors, " errors found\n");
    else
        say("No errors\n");
}

}  // namespace pagelint
