// First pass: the number of page declarations, which sizes the page table.
#include "passes.h"
#include "script_line.h"

namespace pagelint {

std::int64_t count_pages(ScriptFile &file) {
    std::int64_t count = 0;
    file.each_chunk([&](std::string_view lines) {
        // A line counts once, however many declarations it holds.
        for (std::size_t at = find_declaration(lines); at != std::string_view::npos;
             at = find_declaration(lines, end_of_line(lines, at)))
            ++count;
    });
    return count;
}

}  // namespace pagelint
