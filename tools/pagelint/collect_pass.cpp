// First pass: counting the page declarations and collecting the declared
// names into the page table. Only the lines that declare a page are looked
// at; the others are only counted.
#include "line_scan.h"
#include "passes.h"
#include "script_line.h"

namespace pagelint {

Collected collect_pages(ScriptInput &input, PageTable &table) {
    Collected collected;
    std::int64_t line_number = 0;  // lines of the blocks before this one
    const auto on_line = [&](std::int64_t number, std::string_view line) {
        // A line counts once, however many declarations it holds.
        const std::size_t at = line.find(tag::page);
        if (at == std::string_view::npos) return;
        number += line_number;
        if (collected.pages++ == 0) collected.first_page_line = number;
        if (const auto name = declared_name(line))
            table.add({*name, number, static_cast<std::size_t>(name->data() - line.data())});
        else
            collected.unclosed.push_back({number, {at, text_end(line)}});
    };
    collected.failure = input.each_block([&](std::string_view lines) {
        line_number += each_script_line(lines, on_line);  // after the block, whose lines count from it
    });
    collected.lines = line_number;
    return collected;
}

}  // namespace pagelint
