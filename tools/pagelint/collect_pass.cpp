// Second pass: collecting the declared page names into the page table.
#include "passes.h"
#include "report.h"
#include "script_line.h"

namespace pagelint {

std::int64_t collect_pages(ScriptFile &file, PageTable &table) {
    std::int64_t line_number = 0;
    std::int64_t errors = 0;
    file.each_line([&](std::string_view line) {
        ++line_number;
        if (!has_tag(line, tag::page)) return;
        if (const auto name = declared_name(line)) {
            table.add(*name);
        } else {
            say("No ending quote in page declaration at line ", line_number, "\n");
            ++errors;
        }
    });
    table.sort();
    return errors;
}

}  // namespace pagelint
