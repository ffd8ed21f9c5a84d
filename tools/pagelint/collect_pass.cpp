// First pass: counting the page declarations and collecting the declared
// names into the page table. Only the lines that declare a page are looked
// at; the others are only counted.
#include "line_scan.h"
#include "passes.h"
#include "script_line.h"

namespace pagelint {

std::vector<std::int64_t> collect_pages(ScriptFile &file, PageTable &table) {
    std::vector<std::int64_t> unclosed;
    std::int64_t line_number = 0;  // lines of the blocks before this one
    pages = 0;
    // Only lines with "[p" may declare a page: a rare pair in text.
    const auto page_starts = [](const char *p) { return bytes_equal(p, '[') & bytes_equal(p + 1, 'p'); };
    file.each_chunk([&](std::string_view lines) {
        const auto on_line = [&](std::int64_t number, std::string_view line) {
            // A line counts once, however many declarations it holds.
            if (line.find(tag::page) == std::string_view::npos) return;
            ++pages;
            if (const auto name = declared_name(line))
                table.add(*name);
            else
                unclosed.push_back(line_number + number);
        };
        const std::int64_t count = each_script_line(lines, page_starts, on_line);
        line_number += count;  // after the block, whose lines count from it
    });
    return unclosed;
}

}  // namespace pagelint
