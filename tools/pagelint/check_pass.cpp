// Second pass: following pages and links line by line. Each line is tested for
// a declaration, then for the end of a page, then for one link, in that order.
// A block's lines are read for their tags first, so that the block's link
// targets are looked up as one batch before its messages are made.
#include "line_scan.h"
#include "passes.h"
#include "report.h"
#include "script_line.h"

#include <string>
#include <vector>

namespace pagelint {

namespace {

constexpr std::string_view no_page = "<unknown>";

struct TaggedLine {
    std::int64_t number;
    std::string_view text;
    LineTags tags;
};

}  // namespace

std::int64_t check_pages(ScriptFile &file) {
    std::string current(no_page);
    std::int64_t line_number = 0;
    std::int64_t links = 0;  // links seen since the last declaration
    std::int64_t errors = 0;
    std::vector<TaggedLine> tagged;        // the block's lines that hold a tag
    std::vector<std::string_view> targets; // their closed links' targets, in order
    std::vector<char> accepted;            // the lookup of each target
    // Every tag holds a '[' or a '=', so only lines with either are read.
    const auto tag_bytes = [](const char *p) { return bytes_equal(p, '[') | bytes_equal(p, '='); };
    file.each_chunk([&](std::string_view lines) {
        tagged.clear();
        targets.clear();
        const auto on_line = [&](std::int64_t number, std::string_view line) {
            LineTags tags;
            read_tags(line, tags);
            if (!tags.any()) return;
            if (tags.link && tags.link->closed) targets.push_back(tags.link->target);
            tagged.push_back({line_number + number, line, tags});
        };
        const std::int64_t count = each_script_line(lines, tag_bytes, on_line);
        line_number += count;  // after the block, whose lines count from it
        accepted.resize(targets.size());
        find_pages(targets, accepted);
        std::size_t answer = 0;
        for (const auto &[number, line, tags] : tagged) {
            if (tags.page) {
                links = 0;
                current = opened_name(line);
            }
            if (tags.endpage) {
                if (links == 0) {
                    say("Page '", current, "' has no links at line ", number, "\n");
                    ++errors;
                }
                current = no_page;
            }
            if (const auto &link = tags.link) {
                ++links;
                if (!link->closed) {
                    say("No ending quote in link at line ", number, " in page '", current, "'\n");
                    ++errors;
                } else if (!accepted[answer++]) {
                    say("Page '", link->target, "' not found in link at line ", number, " in page '",
                        current, "'\n");
                    ++errors;
                }
            } else if (tags.random_page) {
                ++links;
            }
        }
    });
    return errors;
}

}  // namespace pagelint
