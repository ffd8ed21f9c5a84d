// The findings of each rule, made line by line in pagelint's order.
#include "page_walk.h"

#include <algorithm>

namespace pagelint {

namespace {

// The offset comes from subtracting pointers, so part must be a view into line itself, not a copy
// of its text. A part of 3 bytes that begins at byte 2 gives {2, 5}, the end not included.
ByteRange range_of(std::string_view line, std::string_view part) {
    const auto begin = static_cast<std::size_t>(part.data() - line.data());
    return {begin, begin + part.size()};
}

ByteRange name_range(const PageTable::Declaration &declared) {
    return {declared.column, declared.column + declared.name.size()};
}

}  // namespace

void page_unclosed(Findings &out, std::int64_t line, ByteRange columns) {
    out.add(finding_at(Rule::page_unclosed, line, columns));
}

// Only these two rules read the range in a LinkAnswer; with neither wanted, its accepted flag is
// enough.
bool PageWalk::wants_reach(const Findings &out) {
    return out.wants(Rule::page_unreachable) || out.wants(Rule::link_ambiguous);
}

PageWalk::PageWalk(const PageTable &table, Suggester *suggester, std::vector<std::int64_t> *reached, Findings &out,
                   bool lines_stay)
    : table_(table), suggester_(suggester), reached_(reached), out_(out), cased_(out.wants(Rule::tag_case)),
      duplicates_(out.wants(Rule::page_duplicate)), ambiguous_(out.wants(Rule::link_ambiguous)),
      reach_(out.wants(Rule::page_unreachable)), lines_stay_(lines_stay) {
    // One entry more than there are names, because a range that ends at the last name puts its -1
    // at table.size(). Left empty when page-unreachable is not wanted.
    if (reached_) reached_->assign(reach_ ? table.size() + 1 : 0, 0);  // +1 at a range's start, -1 past it
}

std::optional<std::string> PageWalk::page() const {
    if (!page_open_) return std::nullopt;
    return std::string(current_);
}

// The order of the steps decides the page a finding names. Tag case is judged before a page on
// this line opens, and a link after an endpage on this line has closed the page, too late to count
// for page-no-links.
void PageWalk::line(std::int64_t number, std::string_view line, const LineTags &tags,
                    std::span<const MiscasedTag> miscased, LinkAnswer answer, std::string_view opened) {
    if (cased_) {
        for (const MiscasedTag &odd : miscased) {
            const ByteRange columns{odd.at, odd.at + odd.tag.size()};
            Finding finding =
                finding_at(Rule::tag_case, number, columns, page(), std::string(line.substr(odd.at, odd.tag.size())));
            finding.fixes.push_back({number, columns, std::string(odd.tag)});
            out_.add(std::move(finding));
        }
    }
    if (tags.page != LineTags::none) declared(number, opened);
    if (tags.endpage != LineTags::none) {
        if (links_ == 0)
            out_.add(
                finding_at(Rule::page_no_links, number, {tags.endpage, tags.endpage + tag::endpage.size()}, page()));
        page_open_ = false;
    }
    if (tags.link) {
        link(number, line, *tags.link, answer);
    } else if (const auto &random = tags.random_page) {
        ++links_;
        // A random_page counts as a link even when unclosed, but marks names only when closed. The
        // accepted flag plays no part here.
        if (reach_ && reached_ && random->closed && answer.first != answer.last) {
            ++(*reached_)[answer.first];
            --(*reached_)[answer.last];
        }
    }
}

// Keeps the page state in step with line(), in the same order, but adds no findings and marks no
// names as reached.
void PageWalk::skip(std::int64_t number, const LineTags &tags, std::string_view opened) {
    if (tags.page != LineTags::none) open_page(number, opened);
    if (tags.endpage != LineTags::none) page_open_ = false;
    if (tags.link || tags.random_page) ++links_;
}

void PageWalk::open_page(std::int64_t number, std::string_view opened) {
    links_ = 0;
    // The view is kept as it is only when the lines outlive the walk's use of them; otherwise
    // current_ points into kept_, which the next page overwrites.
    if (lines_stay_) {
        current_ = opened;
    } else {
        kept_.assign(opened);  // keeps its room, page after page
        current_ = kept_;
    }
    page_open_ = true;
    // A walk that begins part way finds its place among the repeats at once.
    const auto &repeats = table_.repeats();
    repeat_ = static_cast<std::size_t>(
        std::partition_point(repeats.begin() + static_cast<std::ptrdiff_t>(repeat_), repeats.end(),
                             [&](const PageTable::Repeat &r) { return r.again.line < number; }) -
        repeats.begin());
}

void PageWalk::declared(std::int64_t number, std::string_view opened) {
    open_page(number, opened);
    const auto &repeats = table_.repeats();
    if (duplicates_ && repeat_ < repeats.size() && repeats[repeat_].again.line == number) {
        const auto &[again, first] = repeats[repeat_];
        Finding finding = finding_at(Rule::page_duplicate, number, name_range(again), page(), std::string(again.name));
        finding.related.push_back({first.line, name_range(first), "first declared here"});
        out_.add(std::move(finding));
    }
}

void PageWalk::link(std::int64_t number, std::string_view line, const Link &link, LinkAnswer answer) {
    // Counted before any check, so an unclosed or unknown link still keeps page-no-links from
    // being reported.
    ++links_;
    if (!link.closed) {
        out_.add(finding_at(Rule::link_unclosed, number, {link.at, text_end(line)}, page()));
        return;
    }
    if (!answer.accepted) {
        Finding finding =
            finding_at(Rule::link_unknown, number, range_of(line, link.target), page(), std::string(link.target));
        if (suggester_) suggest_fixes(finding, suggester_->nearest(link.target));
        out_.add(std::move(finding));
        return;
    }
    const auto [accepted, first, last] = answer;
    // Two marks stand for the whole range, however many names it holds: [2, 5) adds 1 at 2 and
    // takes 1 away at 5, and finish() sums them.
    if (reach_ && reached_ && first != last) {
        ++(*reached_)[first];
        --(*reached_)[last];
    }
    if (ambiguous_ && last - first >= 2) {
        Finding finding =
            finding_at(Rule::link_ambiguous, number, range_of(line, link.target), page(), std::string(link.target));
        // Names at most three candidates: a range [4, 10) lists 4, 5 and 6.
        for (std::size_t n = first; n < last && n < first + 3; ++n) {
            const auto &candidate = table_.first(n);
            finding.related.push_back(
                {candidate.line, name_range(candidate), "may lead to '" + std::string(candidate.name) + "'"});
        }
        out_.add(std::move(finding));
    }
}

// Call once, after the last line: the sums replace the marks in place, so a second call would sum
// the counts again. For four names, marks 0, 1, 0, -1, 0 become counts 0, 1, 1, 0, 0, leaving
// names 0 and 3 unreached.
void PageWalk::finish(std::int64_t first_page_line) {
    if (!reach_ || !reached_) return;
    std::vector<std::int64_t> &reach = *reached_;
    for (std::size_t n = 1; n < reach.size(); ++n) reach[n] += reach[n - 1];  // the counts themselves
    for (const auto *declared : unreached_pages(table_, reach, first_page_line)) out_.add(page_unreachable(*declared));
}

// Takes finished counts, not marks, with at least one per name. The pointers lead into the table
// and last only while its declarations stay put. The page on first_page_line is left out even with
// a count of zero.
std::vector<const PageTable::Declaration *> unreached_pages(const PageTable &table, std::span<const std::int64_t> reach,
                                                            std::int64_t first_page_line) {
    std::vector<const PageTable::Declaration *> unreached;
    for (std::size_t n = 0; n < table.size(); ++n)
        if (reach[n] == 0 && table.first(n).line != first_page_line) unreached.push_back(&table.first(n));
    // The table is in folded name order, so the findings need sorting back into line order.
    std::sort(unreached.begin(), unreached.end(), [](const auto *a, const auto *b) { return a->line < b->line; });
    return unreached;
}

Finding page_unreachable(const PageTable::Declaration &declared) {
    return finding_at(Rule::page_unreachable, declared.line, name_range(declared), std::string(declared.name),
                      std::string(declared.name));
}

// Replaces any fixes already there. Each name becomes its own fix over the same columns, so the
// finding's line and columns must be set first; no names leaves no fixes.
void suggest_fixes(Finding &finding, std::span<const std::string_view> names) {
    finding.fixes.clear();
    for (const std::string_view name : names)
        finding.fixes.push_back({finding.line, finding.columns, std::string(name)});
}

}  // namespace pagelint
