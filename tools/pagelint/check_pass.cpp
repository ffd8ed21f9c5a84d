// Second pass: following pages and links line by line. The script comes in
// blocks of whole lines; a block's lines are read for their tags first, so
// that the block's link targets are looked up as one batch before its lines
// are walked for their findings.
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "line_scan.h"
#include "page_walk.h"
#include "passes.h"
#include "script_line.h"
#include "suggest.h"

namespace pagelint {

std::optional<ReadFailure> check_pages(ScriptInput &input, const PageTable &table, const Collected &collected,
                                       PassBuffers &buffers, Findings &out) {
    const bool cased = out.wants(Rule::tag_case);
    std::optional<Suggester> suggester;
    if (out.suggest() && out.wants(Rule::link_unknown)) suggester.emplace(table);
    PageWalk walk(table, suggester ? &*suggester : nullptr, &buffers.reached, out, false);

    std::vector<TaggedLine> &tagged = buffers.tagged;
    std::vector<std::string_view> &targets = buffers.targets;
    std::vector<char> &accepted = buffers.accepted;
    std::vector<std::size_t> &found = buffers.found;
    const bool whole = PageWalk::wants_reach(out);
    found.clear();  // filled only for the warnings
    std::int64_t line_number = 0;
    const auto failure = input.each_block([&](std::string_view lines) {
        tagged.clear();
        targets.clear();
        const auto on_line = [&](std::int64_t number, std::string_view line) {
            LineTags tags;
            read_tags(line, tags);
            std::vector<MiscasedTag> miscased;
            if (cased) miscased = miscased_tags(line);
            if (!tags.any() && miscased.empty()) return;
            if (tags.link && tags.link->closed) targets.push_back(tags.link->target);
            tagged.push_back({line_number + number, line, tags, std::move(miscased)});
        };
        const std::int64_t count = each_script_line(lines, on_line);
        line_number += count;  // after the block, whose lines count from it
        accepted.resize(targets.size());
        if (whole) found.resize(targets.size());
        table.find_pages(targets, accepted, found);
        std::size_t answer = 0;
        for (const auto &[number, line, tags, miscased] : tagged) {
            LinkAnswer given;
            if (tags.link && tags.link->closed) {
                given.accepted = accepted[answer] != 0;
                if (whole && given.accepted)
                    std::tie(given.first, given.last) = table.link_reach(tags.link->target, found[answer]);
                ++answer;
            } else if (whole && tags.random_page && tags.random_page->closed) {
                std::tie(given.first, given.last) = table.random_reach(tags.random_page->target);
            }
            walk.line(number, line, tags, miscased, given, tags.page != LineTags::none ? opened_name(line) : "");
        }
    });
    if (failure) return failure;
    walk.finish(collected.first_page_line);
    return std::nullopt;
}

}  // namespace pagelint
