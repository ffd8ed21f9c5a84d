// First pass: counting the page declarations and collecting the declared
// names into the page table. Only the lines that declare a page are looked
// at; the others are only counted.
#include "passes.h"
#include "script_line.h"

namespace pagelint {

std::vector<std::int64_t> collect_pages(ScriptFile &file, PageTable &table) {
    std::vector<std::int64_t> unclosed;
    std::int64_t line_number = 0;
    pages = 0;
    file.each_chunk([&](std::string_view lines) {
        std::size_t counted = 0;  // the lines before this position are in line_number
        // A line counts once, however many declarations it holds.
        for (std::size_t at = find_declaration(lines); at != std::string_view::npos;) {
            const std::size_t start = start_of_line(lines, at);
            const std::size_t end = end_of_line(lines, at);
            line_number += count_line_ends(lines.substr(counted, start - counted)) + 1;
            counted = end;
            ++pages;
            if (const auto name = declared_name(lines.substr(start, end - start)))
                table.add(*name);
            else
                unclosed.push_back(line_number);
            at = find_declaration(lines, end);
        }
        line_number += count_line_ends(lines.substr(counted));
    });
    return unclosed;
}

}  // namespace pagelint
