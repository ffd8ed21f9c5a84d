// Re-checking one edited link target without checking the whole text (a
// large script's check takes longer than an editor should wait): that line's
// findings, the suggestions of every link that leads nowhere (their search
// shares one budget, spent in line order) and page-unreachable of the pages
// whose count of links changed between zero and more.
#include "link_recheck.h"

#include <algorithm>
#include <iterator>

#include "script_document.h"
#include "script_line.h"
#include "suggest.h"

namespace zal::lsp {

namespace {

using pagelint::Rule;

bool is(const Finding &finding, Rule rule) { return finding.rule == pagelint::info(rule).id; }

// The findings a whole check gives come as page-unclosed, then the others
// in line order, then page-unreachable in declaration order.
struct Parts {
    std::vector<Finding>::iterator middle, tail;
};

Parts parts_of(std::vector<Finding> &findings) {
    const auto middle = std::partition_point(findings.begin(), findings.end(),
                                             [](const Finding &f) { return is(f, Rule::page_unclosed); });
    const auto tail = std::partition_point(middle, findings.end(),
                                           [](const Finding &f) { return !is(f, Rule::page_unreachable); });
    return {middle, tail};
}

// The findings of [first, last) on line `number` (from 1).
template <class It>
std::pair<It, It> on_line(It first, It last, std::int64_t number) {
    const auto at = static_cast<std::size_t>(number - 1);
    return {std::partition_point(first, last, [&](const Finding &f) { return f.span.start.line < at; }),
            std::partition_point(first, last, [&](const Finding &f) { return f.span.start.line <= at; })};
}

pagelint::Finding finding_of(Rule rule, std::int64_t line, pagelint::ByteRange columns, std::string target) {
    return {rule, zal_rules().severity(rule), {}, line, columns, {}, std::move(target), {}, {}};
}

bool same_names(const std::vector<std::pair<Span, std::string>> &fixes, const std::vector<std::string_view> &names) {
    return std::equal(fixes.begin(), fixes.end(), names.begin(), names.end(),
                      [](const auto &fix, std::string_view name) { return fix.second == name; });
}

}  // namespace

bool only_target_changes(std::string_view before, std::string_view after) {
    pagelint::LineTags was, is;
    pagelint::read_tags(before, was);
    pagelint::read_tags(after, is);
    const auto plain_link = [](const pagelint::LineTags &tags) {
        return tags.page == pagelint::LineTags::none && tags.endpage == pagelint::LineTags::none && tags.link &&
               tags.link->closed;
    };
    return plain_link(was) && plain_link(is) && was.link->kind == is.link->kind && was.link->at == is.link->at;
}

LinkRecheck::LinkRecheck(const pagelint::ScriptIndex &index, const std::vector<Finding> &findings) {
    // The checker's own table of names, for its suggestions and lookups.
    for (const pagelint::IndexedPage &page : index.pages) table_.add({page.name, page.line, page.name_columns.begin});
    table_.sort();
    // sorted lists the pages by distinct folded name, in the table's order.
    name_of_.resize(index.sorted.size());
    for (std::size_t at = 0; at < index.sorted.size(); ++at) {
        const bool next = at > 0 && index.pages[index.sorted[at]].folded != index.pages[index.sorted[at - 1]].folded;
        if (at == 0 || next) name_start_.push_back(at);
        name_of_[at] = name_start_.size() - 1;
    }
    name_start_.push_back(index.sorted.size());
    std::vector<std::int64_t> steps(name_start_.size(), 0);  // +1 where a link's names begin, -1 past them
    const auto step = [&](std::size_t first, std::size_t last) {
        if (first == last) return;
        ++steps[name_of_[first]];
        --steps[name_of_[last - 1] + 1];
    };
    for (std::size_t k = 0; k < index.links.size(); ++k) {
        const pagelint::IndexedLink &link = index.links[k];
        if (!link.closed) continue;
        if (link.first == link.last && !link.exit) unknown_.insert(k);
        step(link.first, link.last);
    }
    for (const pagelint::IndexedRandom &random : index.randoms) step(random.first, random.last);
    reached_.resize(name_start_.size() - 1);
    std::int64_t running = 0;
    for (std::size_t n = 0; n < reached_.size(); ++n) reached_[n] = running += steps[n];
    // The first line that declares a page, closed (indexed) or not (page-unclosed).
    first_page_line_ = index.pages.empty() ? 0 : index.pages.front().line;
    if (!findings.empty() && is(findings.front(), Rule::page_unclosed)) {
        const auto unclosed = static_cast<std::int64_t>(findings.front().span.start.line) + 1;
        if (first_page_line_ == 0 || unclosed < first_page_line_) first_page_line_ = unclosed;
    }
}

void LinkRecheck::retarget(pagelint::ScriptIndex &index, std::vector<Finding> &findings, std::int64_t number,
                           std::string_view line) {
    pagelint::LineTags tags;
    pagelint::read_tags(line, tags);
    const pagelint::Link &read = *tags.link;
    const auto found = std::lower_bound(index.links.begin(), index.links.end(), number,
                                        [](const pagelint::IndexedLink &l, std::int64_t n) { return l.line < n; });
    pagelint::IndexedLink &link = *found;
    const auto k = static_cast<std::size_t>(found - index.links.begin());

    // The pages it led and leads, as distinct names.
    const auto names_of = [&](const pagelint::IndexedLink &l) -> std::pair<std::size_t, std::size_t> {
        if (l.first == l.last) return {0, 0};
        return {name_of_[l.first], name_of_[l.last - 1] + 1};
    };
    const auto [was_first, was_last] = names_of(link);
    const auto [first, last] = table_.link_reach(read.target);
    link.target = read.target;
    link.target_columns.end = link.target_columns.begin + read.target.size();
    link.exit = pagelint::leads(read.target, "exit");
    link.first = name_start_[first];
    link.last = name_start_[last];
    const bool led_nowhere = unknown_.erase(k) == 1;
    const bool leads_nowhere = first == last && !link.exit;
    if (leads_nowhere) unknown_.insert(k);

    // The names whose count goes from zero to more, or back.
    std::vector<std::size_t> turned;
    for (std::size_t n = was_first; n < was_last; ++n)
        if (--reached_[n] == 0 && !(first <= n && n < last)) turned.push_back(n);
    for (std::size_t n = first; n < last; ++n)
        if (reached_[n]++ == 0 && !(was_first <= n && n < was_last)) turned.push_back(n);

    // The line's own findings: its tags in another case, then its link's.
    std::vector<Finding> own;
    for (const pagelint::MiscasedTag &odd : pagelint::miscased_tags(line)) {
        const pagelint::ByteRange columns{odd.at, odd.at + odd.tag.size()};
        pagelint::Finding f = finding_of(Rule::tag_case, number, columns, std::string(line.substr(odd.at, odd.tag.size())));
        f.fixes.push_back({number, columns, std::string(odd.tag)});
        own.push_back(converted(f));
    }
    // Every link that leads nowhere asks for suggestions again, in line
    // order, as the whole check does: their budget may run out before or
    // after this one now. When this link led nowhere neither before nor now,
    // the searches are those of the last check, and so are their answers.
    Parts parts = parts_of(findings);
    if (led_nowhere || leads_nowhere) {
        pagelint::Suggester suggester(table_);
        for (const std::size_t u : unknown_) {
            const pagelint::IndexedLink &other = index.links[u];
            const auto &names = suggester.nearest(other.target);
            const auto fixes_of = [&](pagelint::Finding f) {
                for (const std::string_view name : names) f.fixes.push_back({f.line, f.columns, std::string(name)});
                return converted(f);
            };
            if (u == k) {
                own.push_back(fixes_of(finding_of(Rule::link_unknown, number, link.target_columns, link.target)));
                continue;
            }
            const auto [from, to] = on_line(parts.middle, parts.tail, other.line);
            const auto mine = std::find_if(from, to, [](const Finding &f) { return is(f, Rule::link_unknown); });
            if (mine != to && !same_names(mine->fixes, names))
                *mine = fixes_of(finding_of(Rule::link_unknown, other.line, other.target_columns, other.target));
        }
    }
    if (last - first >= 2) {
        pagelint::Finding f = finding_of(Rule::link_ambiguous, number, link.target_columns, link.target);
        for (std::size_t n = first; n < last && n < first + 3; ++n) {
            const pagelint::IndexedPage &candidate = first_of(index, n);
            f.related.push_back({candidate.line, candidate.name_columns, "may lead to '" + candidate.name + "'"});
        }
        own.push_back(converted(f));
    }
    const auto [from, to] = on_line(parts.middle, parts.tail, number);
    const auto tail_at = (parts.tail - findings.begin()) + static_cast<std::ptrdiff_t>(own.size()) - (to - from);
    findings.insert(findings.erase(from, to), own.begin(), own.end());

    // page-unreachable of the first declaration of each name turned, but
    // the first page's: merged into the tail in one pass, as one edit (of
    // an empty target, say) may turn every name.
    if (turned.empty()) return;
    std::vector<std::size_t> gone;  // lines (from 0) whose finding goes
    std::vector<Finding> added;
    for (const std::size_t n : turned) {
        const pagelint::IndexedPage &declared = first_of(index, n);
        if (declared.line == first_page_line_) continue;
        if (reached_[n] > 0)
            gone.push_back(static_cast<std::size_t>(declared.line - 1));
        else
            added.push_back(converted(
                finding_of(Rule::page_unreachable, declared.line, declared.name_columns, declared.name)));
    }
    std::sort(gone.begin(), gone.end());
    const auto by_line = [](const Finding &a, const Finding &b) { return a.span.start.line < b.span.start.line; };
    std::sort(added.begin(), added.end(), by_line);
    std::vector<Finding> kept;
    for (auto it = findings.begin() + tail_at; it != findings.end(); ++it)
        if (!std::binary_search(gone.begin(), gone.end(), it->span.start.line)) kept.push_back(std::move(*it));
    findings.resize(static_cast<std::size_t>(tail_at));
    std::merge(std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()),
               std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
               std::back_inserter(findings), by_line);
}

}  // namespace zal::lsp
