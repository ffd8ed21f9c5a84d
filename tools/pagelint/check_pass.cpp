// Third pass: following pages and links line by line. Each line is tested for
// a declaration, then for the end of a page, then for one link, in that order.
#include "passes.h"
#include "report.h"
#include "script_line.h"

#include <string>

namespace pagelint {

namespace {
constexpr std::string_view no_page = "<unknown>";
}

std::int64_t check_pages(ScriptFile &file) {
    std::string current(no_page);
    std::int64_t line_number = 0;
    std::int64_t links = 0;  // links seen since the last declaration
    std::int64_t errors = 0;
    file.each_chunk([&](std::string_view lines) {
        each_line(lines, [&](std::string_view line) {
            ++line_number;
            const LineTags tags = tags_of(line);
            if (tags.page) {
                links = 0;
                current = opened_name(line);
            }
            if (tags.endpage) {
                if (links == 0) {
                    say("Page '", current, "' has no links at line ", line_number, "\n");
                    ++errors;
                }
                current = no_page;
            }
            if (const auto &link = tags.link) {
                ++links;
                if (!link->closed) {
                    say("No ending quote in link at line ", line_number, " in page '", current, "'\n");
                    ++errors;
                } else if (find_page(link->target) == 0) {
                    say("Page '", link->target, "' not found in link at line ", line_number, " in page '",
                        current, "'\n");
                    ++errors;
                }
            } else if (tags.random_page) {
                ++links;
            }
        });
    });
    return errors;
}

}  // namespace pagelint
