// Second pass: following pages and links line by line. Each line is tested for
// a declaration, then for the end of a page, then for one link, in that order.
// The script comes in blocks of whole lines; a block's lines are read for
// their tags first, so that the block's link targets are looked up as one
// batch before its findings are made.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "line_scan.h"
#include "passes.h"
#include "script_line.h"
#include "suggest.h"

namespace pagelint {

namespace {

ByteRange range_of(std::string_view line, std::string_view part) {
    const auto begin = static_cast<std::size_t>(part.data() - line.data());
    return {begin, begin + part.size()};
}

}  // namespace

std::optional<ReadFailure> check_pages(ScriptInput &input, const PageTable &table, const Collected &collected,
                                       PassBuffers &buffers, Findings &out) {
    std::string current;     // the open page's name, as the checking pass shows it
    bool page_open = false;  // no page is open before the first declaration and after "[endpage]"
    const auto page = [&]() -> std::optional<std::string> {
        if (!page_open) return std::nullopt;
        return current;
    };
    std::int64_t line_number = 0;
    std::int64_t links = 0;  // links seen since the last declaration
    const bool cased = out.wants(Rule::tag_case);
    const bool duplicates = out.wants(Rule::page_duplicate);
    const bool ambiguous = out.wants(Rule::link_ambiguous);
    const bool reach = out.wants(Rule::page_unreachable);
    std::vector<std::int64_t> &reached = buffers.reached;  // differences: +1 at a range's start, -1 past it
    reached.assign(reach ? table.size() + 1 : 0, 0);
    const auto reaches = [&](std::size_t first, std::size_t last) {
        if (first == last) return;
        ++reached[first];
        --reached[last];
    };
    const auto &repeats = table.repeats();
    std::size_t repeat = 0;  // the next repeat not yet reported
    std::optional<Suggester> suggester;
    if (out.suggest() && out.wants(Rule::link_unknown)) suggester.emplace(table);

    std::vector<TaggedLine> &tagged = buffers.tagged;
    std::vector<std::string_view> &targets = buffers.targets;
    std::vector<char> &accepted = buffers.accepted;
    std::vector<std::size_t> &found = buffers.found;
    found.clear();  // filled only for the warnings
    const auto failure = input.each_block([&](std::string_view lines) {
        tagged.clear();
        targets.clear();
        const auto on_line = [&](std::int64_t number, std::string_view line) {
            LineTags tags;
            read_tags(line, tags);
            if (!tags.any() && !(cased && !miscased_tags(line).empty())) return;
            if (tags.link && tags.link->closed) targets.push_back(tags.link->target);
            tagged.push_back({line_number + number, line, tags});
        };
        const std::int64_t count = each_script_line(lines, on_line);
        line_number += count;  // after the block, whose lines count from it
        accepted.resize(targets.size());
        if (reach || ambiguous) found.resize(targets.size());
        table.find_pages(targets, accepted, found);
        std::size_t answer = 0;
        for (const auto &[number, line, tags] : tagged) {
            if (cased) {
                for (const MiscasedTag &odd : miscased_tags(line)) {
                    const ByteRange columns{odd.at, odd.at + odd.tag.size()};
                    Finding finding = finding_at(Rule::tag_case, number, columns, page(),
                                                 std::string(line.substr(odd.at, odd.tag.size())));
                    finding.fixes.push_back({number, columns, std::string(odd.tag)});
                    out.add(std::move(finding));
                }
            }
            if (tags.page != LineTags::none) {
                links = 0;
                current.assign(opened_name(line));  // keeps its room, page after page
                page_open = true;
                while (repeat < repeats.size() && repeats[repeat].again.line < number) ++repeat;
                if (duplicates && repeat < repeats.size() && repeats[repeat].again.line == number) {
                    const auto &[again, first] = repeats[repeat];
                    Finding finding = finding_at(Rule::page_duplicate, number,
                                                 {again.column, again.column + again.name.size()}, page(),
                                                 std::string(again.name));
                    finding.related.push_back(
                        {first.line, {first.column, first.column + first.name.size()}, "first declared here"});
                    out.add(std::move(finding));
                }
            }
            if (tags.endpage != LineTags::none) {
                if (links == 0)
                    out.add(finding_at(Rule::page_no_links, number,
                                       {tags.endpage, tags.endpage + tag::endpage.size()}, page()));
                page_open = false;
            }
            if (const auto &link = tags.link) {
                ++links;
                if (!link->closed) {
                    out.add(finding_at(Rule::link_unclosed, number, {link->at, text_end(line)}, page()));
                } else if (const std::size_t at = answer++; !accepted[at]) {
                    Finding finding = finding_at(Rule::link_unknown, number, range_of(line, link->target), page(),
                                                 std::string(link->target));
                    if (suggester)
                        for (const std::string_view name : suggester->nearest(link->target))
                            finding.fixes.push_back({number, finding.columns, std::string(name)});
                    out.add(std::move(finding));
                } else if (reach || ambiguous) {
                    const auto [first, last] = table.link_reach(link->target, found[at]);
                    if (reach) reaches(first, last);
                    if (ambiguous && last - first >= 2) {
                        Finding finding = finding_at(Rule::link_ambiguous, number, range_of(line, link->target),
                                                     page(), std::string(link->target));
                        for (std::size_t n = first; n < last && n < first + 3; ++n) {
                            const auto &candidate = table.first(n);
                            finding.related.push_back(
                                {candidate.line, {candidate.column, candidate.column + candidate.name.size()},
                                 "may lead to '" + std::string(candidate.name) + "'"});
                        }
                        out.add(std::move(finding));
                    }
                }
            } else if (const auto &random = tags.random_page) {
                ++links;
                if (reach && random->closed) {
                    const auto [first, last] = table.random_reach(random->target);
                    reaches(first, last);
                }
            }
        }
    });
    if (failure || !reach) return failure;
    std::vector<const PageTable::Declaration *> unreached;
    std::int64_t leading = 0;
    for (std::size_t n = 0; n < table.size(); ++n) {
        leading += reached[n];
        if (leading == 0 && table.first(n).line != collected.first_page_line) unreached.push_back(&table.first(n));
    }
    std::sort(unreached.begin(), unreached.end(), [](const auto *a, const auto *b) { return a->line < b->line; });
    for (const auto *declared : unreached)
        out.add(finding_at(Rule::page_unreachable, declared->line,
                           {declared->column, declared->column + declared->name.size()}, std::string(declared->name),
                           std::string(declared->name)));
    return std::nullopt;
}

}  // namespace pagelint
