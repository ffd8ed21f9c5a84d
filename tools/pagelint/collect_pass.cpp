// Second pass: collecting the declared page names into the page table. Only
// the lines that declare a page are looked at; the others are only counted.
#include "passes.h"
#include "report.h"
#include "script_line.h"

namespace pagelint {

std::int64_t collect_pages(ScriptFile &file, PageTable &table) {
    std::int64_t line_number = 0;
    std::int64_t errors = 0;
    file.each_chunk([&](std::string_view lines) {
        std::size_t counted = 0;  // the lines before this position are in line_number
        for (std::size_t at = find_declaration(lines); at != std::string_view::npos;) {
            const std::size_t start = start_of_line(lines, at);
            const std::size_t end = end_of_line(lines, at);
            line_number += count_line_ends(lines.substr(counted, start - counted)) + 1;
            counted = end;
            if (const auto name = declared_name(lines.substr(start, end - start))) {
                table.add(*name);
            } else {
                say("No ending quote in page declaration at line ", line_number, "\n");
                ++errors;
            }
            at = find_declaration(lines, end);
        }
        line_number += count_line_ends(lines.substr(counted));
    });
    table.sort();
    return errors;
}

}  // namespace pagelint
