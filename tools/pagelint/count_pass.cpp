// First pass: the number of page declarations, which sizes the page table.
#include "passes.h"
#include "script_line.h"

namespace pagelint {

std::int64_t count_pages(ScriptFile &file) {
    std::int64_t count = 0;
    file.each_line([&](std::string_view line) {
        if (has_tag(line, tag::page)) ++count;
    });
    return count;
}

}  // namespace pagelint
