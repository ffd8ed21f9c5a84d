// The editor's questions about one document, answered from its index: the
// pages a link leads to, the links that reach a page, names to complete, the
// outline, renames and the fixes of findings.
#include <algorithm>

#include "script_document.h"

namespace zal::lsp {

namespace {

using pagelint::IndexedLink;
using pagelint::IndexedPage;
using pagelint::ScriptIndex;

using pagelint::folded;

// Items of a range sorted by line (from 1) that stand on `line` (from 0).
template <class Item> std::span<const Item> on_line(const std::vector<Item> &items, std::size_t line) {
    const auto number = static_cast<std::int64_t>(line) + 1;
    const auto less = [](const Item &item, std::int64_t n) { return item.line < n; };
    const auto first = std::lower_bound(items.begin(), items.end(), number, less);
    auto last = first;
    while (last != items.end() && last->line == number) ++last;
    return {first, last};
}

// The link whose tag or target holds `at` (up to its closing quote).
const IndexedLink *link_at(const ScriptIndex &index, std::string_view line, Place at) {
    for (const IndexedLink &link : on_line(index.links, at.line)) {
        const std::size_t end = link.closed ? link.target_columns.end + 1 : line.size();
        if (at.column >= link.tag_columns.begin && at.column <= end) return &link;
    }
    return nullptr;
}

// The page whose declared name holds `at` (its quotes included).
const IndexedPage *page_at(const ScriptIndex &index, Place at) {
    for (const IndexedPage &page : on_line(index.pages, at.line))
        if (at.column + 1 >= page.name_columns.begin && at.column <= page.name_columns.end + 1) return &page;
    return nullptr;
}

std::size_t index_of(const ScriptIndex &index, const IndexedPage &page) {
    return static_cast<std::size_t>(&page - index.pages.data());
}

// Where page i stands in index.sorted.
std::size_t rank_of(const ScriptIndex &index, std::size_t i) {
    return static_cast<std::size_t>(std::find(index.sorted.begin(), index.sorted.end(), i) - index.sorted.begin());
}

bool reaches(const IndexedLink &link, std::size_t rank) { return rank >= link.first && rank < link.last; }

// The pages a link reaches, by their place among the declarations.
template <class Reaching> std::vector<std::size_t> reached(const ScriptIndex &index, const Reaching &link) {
    const auto pages = index.pages_of(link);
    std::vector<std::size_t> out(pages.begin(), pages.end());
    std::ranges::sort(out);
    return out;
}

// The pages named at `at`: the one declared there, or those its link leads to.
std::vector<std::size_t> pages_named_at(const ScriptIndex &index, std::string_view line, Place at) {
    if (const IndexedPage *page = page_at(index, at)) return {index_of(index, *page)};
    if (const IndexedLink *link = link_at(index, line, at)) {
        const auto pages = index.pages_of(*link);
        return {pages.begin(), pages.end()};
    }
    return {};
}

Span name_span(const IndexedPage &page) { return span_of(page.line, page.name_columns); }

}  // namespace

std::vector<Location> ScriptWorkspace::definition(const std::string &uri, Place at) const {
    const Document *d = find(uri);
    if (!d) return {};
    const ScriptIndex &index = d->index();
    std::vector<Location> out;
    if (const IndexedLink *link = link_at(index, d->lines.line(d->text(), at.line), at))
        for (const std::size_t i : index.pages_of(*link)) out.push_back({uri, name_span(index.pages[i])});
    return out;
}

std::vector<Location> ScriptWorkspace::references(const std::string &uri, Place at, bool with_declaration) const {
    const Document *d = find(uri);
    if (!d) return {};
    const ScriptIndex &index = d->index();
    const std::vector<std::size_t> pages = pages_named_at(index, d->lines.line(d->text(), at.line), at);
    std::vector<std::size_t> ranks;
    std::vector<Location> out;
    for (const std::size_t i : pages) {
        ranks.push_back(rank_of(index, i));
        if (with_declaration) out.push_back({uri, name_span(index.pages[i])});
    }
    if (ranks.empty()) return out;
    for (const IndexedLink &link : index.links)
        if (std::ranges::any_of(ranks, [&](std::size_t r) { return reaches(link, r); }))
            out.push_back({uri, span_of(link.line, link.target_columns)});
    return out;
}

std::optional<Completion> ScriptWorkspace::completion(const std::string &uri, Place at) const {
    const Document *d = find(uri);
    if (!d) return std::nullopt;
    const std::string_view line = d->lines.line(d->text(), at.line);
    const ScriptIndex &index = d->index();
    const IndexedLink *link = link_at(index, line, at);
    if (!link) return std::nullopt;
    const std::size_t begin = link->target_columns.begin;
    const std::size_t end = link->closed ? link->target_columns.end : std::max(begin, std::min(at.column, line.size()));
    if (at.column < begin || at.column > end) return std::nullopt;  // on the tag, not in its quotes
    const std::string prefix = folded(line.substr(begin, at.column - begin));

    Completion out{{{at.line, begin}, {at.line, end}}, {}, false};
    const auto name = [&](std::size_t rank) -> const std::string & { return index.pages[index.sorted[rank]].folded; };
    std::size_t rank = static_cast<std::size_t>(
        std::ranges::partition_point(index.sorted, [&](std::size_t i) { return index.pages[i].folded < prefix; }) -
        index.sorted.begin());
    for (; rank < index.sorted.size() && name(rank).starts_with(prefix); ++rank) {
        if (rank > 0 && name(rank) == name(rank - 1)) continue;  // a name declared again
        if (out.names.size() == max_completions) {
            out.incomplete = true;
            break;
        }
        out.names.push_back(index.pages[index.sorted[rank]].name);
    }
    if (pagelint::leads(prefix, "exit")) out.names.emplace_back("exit");
    return out;
}

std::vector<Symbol> ScriptWorkspace::symbols(const std::string &uri) const {
    const Document *d = find(uri);
    if (!d) return {};
    std::vector<Symbol> out;
    const auto &pages = d->index().pages;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto start = static_cast<std::size_t>(pages[i].line - 1);
        std::size_t last = d->lines.lines() - 1;  // to the end of the text, or the line before the next page
        if (pages[i].endpage_line)
            last = static_cast<std::size_t>(*pages[i].endpage_line - 1);
        else if (i + 1 < pages.size())
            last = std::max(start, static_cast<std::size_t>(pages[i + 1].line - 2));
        out.push_back(
            {pages[i].name, {{start, 0}, {last, d->lines.line(d->text(), last).size()}}, name_span(pages[i])});
    }
    return out;
}

RenameResult ScriptWorkspace::rename(const std::string &uri, Place at, const std::string &new_name) const {
    const Document *d = find(uri);
    if (!d) return std::string("the document is not open");
    const ScriptIndex &index = d->index();
    if (new_name.empty()) return std::string("a page needs a name");
    if (new_name.find_first_of(std::string_view("\"\n\r\0", 4)) != std::string::npos ||
        new_name.find(pagelint::endpage_tag) != std::string::npos)
        return std::string("a page name cannot hold a double quote, a line end or a tag");

    std::vector<std::size_t> named = pages_named_at(index, d->lines.line(d->text(), at.line), at);
    if (const IndexedLink *link =
            page_at(index, at) ? nullptr : link_at(index, d->lines.line(d->text(), at.line), at)) {
        // A link names the page whose whole name it is.
        const std::string target = folded(link->target);
        std::erase_if(named, [&](std::size_t i) { return index.pages[i].folded != target; });
    }
    if (named.empty()) return std::string("no page is named here");
    const IndexedPage &page = index.pages[named.front()];
    const std::string new_folded = folded(new_name);
    for (const IndexedPage &other : index.pages)
        if (&other != &page && other.folded == new_folded) return "a page '" + other.name + "' is declared already";

    // The declaration, and the links that reach the page by its whole name;
    // those that reach it by a leading part keep their text, and must reach
    // the same pages afterwards as every other link must.
    std::vector<Span> edits{name_span(page)};
    const std::size_t rank = rank_of(index, index_of(index, page));
    for (const IndexedLink &link : index.links)
        if (reaches(link, rank) && folded(link.target) == page.folded)
            edits.push_back(span_of(link.line, link.target_columns));
    std::ranges::sort(edits, {}, [](const Span &s) { return s.start; });

    std::string renamed = d->text();
    for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
        const std::size_t start = d->lines.line_start(e->start.line);
        renamed.replace(start + e->start.column, e->end.column - e->start.column, new_name);
    }
    // Every link must reach the pages it reached, no more and no fewer; the
    // renamed script declares the same pages in the same order.
    pagelint::ScriptDocument checked(uri, zal_rules());
    checked.check(std::move(renamed));
    const ScriptIndex &renamed_index = checked.index();
    if (renamed_index.pages.size() != index.pages.size() || renamed_index.links.size() != index.links.size() ||
        renamed_index.randoms.size() != index.randoms.size())
        return std::string("the renamed script would hold other pages or links");
    for (std::size_t k = 0; k < index.links.size(); ++k)
        if (reached(index, index.links[k]) != reached(renamed_index, renamed_index.links[k]))
            return "the link '" + index.links[k].target + "' at line " + std::to_string(index.links[k].line) +
                   " would then reach other pages";
    for (std::size_t k = 0; k < index.randoms.size(); ++k)
        if (reached(index, index.randoms[k]) != reached(renamed_index, renamed_index.randoms[k]))
            return "random_page '" + index.randoms[k].target + "' at line " + std::to_string(index.randoms[k].line) +
                   " would then reach other pages";
    // And the findings must be the same, positions within lines aside.
    const std::vector<Finding> after = converted(checked.findings());
    const auto same = [](const Finding &a, const Finding &b) {
        return a.rule == b.rule && a.error == b.error && a.span.start.line == b.span.start.line;
    };
    if (!std::ranges::equal(after, d->findings, same))
        return std::string("the renamed script would not give the same findings");
    return edits;
}

std::vector<CodeAction> ScriptWorkspace::code_actions(const std::string &uri, std::size_t first,
                                                      std::size_t last) const {
    const Document *d = find(uri);
    if (!d) return {};
    std::vector<CodeAction> out;
    for (const Finding &finding : d->findings) {
        if (finding.span.start.line < first || finding.span.start.line > last) continue;
        for (const auto &[span, text] : finding.fixes) out.push_back({"change to '" + text + "'", finding, span, text});
    }
    return out;
}

}  // namespace zal::lsp
