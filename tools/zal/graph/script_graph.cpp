// The graph of a script from the checker's index. Every mark a node carries
// and every broken link comes from a finding the checker reported, so the
// picture cannot tell another story than `zal check`.
#include "zal_graph/script_graph.h"

#include <algorithm>
#include <map>

namespace zal::graph {

namespace {

using pagelint::Finding;
using pagelint::IndexedPage;
using pagelint::Rule;

// The largest size_t, which no index into a vector reaches.
constexpr std::size_t none = ~std::size_t{0};

Tone tone_of(pagelint::Severity severity) {
    return severity == pagelint::Severity::error ? Tone::error : Tone::warning;
}

// Where each page's lines end: at the next declaration, with or without
// its closing quote, or after the last line. `starts` are the lines of every
// declaration, ascending.
std::int64_t end_of(std::int64_t line, const std::vector<std::int64_t> &starts, std::int64_t lines) {
    const auto next = std::upper_bound(starts.begin(), starts.end(), line);
    return next != starts.end() ? *next : lines + 1;
}

// What follows the tag of a declaration without its closing quote: the
// name the checker gives the page it opens, without the line's end.
std::string unclosed_name(std::string_view text, const Finding &finding) {
    std::size_t at = 0;
    for (std::int64_t line = 1; line < finding.line && at != std::string_view::npos; ++line) {
        at = text.find('\n', at);
        if (at != std::string_view::npos) ++at;
    }
    if (at == std::string_view::npos) return {};
    // On a last line without a newline the count is npos minus at, which substr cuts to what is
    // left.
    std::string_view declaration = text.substr(at, text.find('\n', at) - at);
    declaration = declaration.substr(0, std::min(declaration.size(), finding.columns.end));
    const std::size_t tag = std::string_view("[page=\"").size();
    // columns are used as byte offsets into the line: with begin 0 and end 12, the 7 bytes of the
    // tag are skipped and [page="Start gives Start. Both min calls keep the offsets within the
    // line, as substr throws when it starts past the end.
    declaration = declaration.substr(std::min(declaration.size(), finding.columns.begin + tag));
    while (!declaration.empty() && declaration.back() == '\r') declaration.remove_suffix(1);
    return std::string(declaration);
}

// What the findings say of each page, before it becomes marks.
struct PageMarks {
    bool duplicate = false;
    bool unreachable = false;
    bool no_links = false;
    Tone tone = Tone::plain;
    // Relies on Tone being declared from mildest to worst, so a later warning cannot lower an
    // error.
    void add(Tone t) { tone = std::max(tone, t); }
};

// Fills a graph whose findings are already in place and whose nodes and edges are still empty. It
// refers to the document's index and text, so the document must outlive it, and build is meant to
// run once.
class Builder {
public:
    Builder(ScriptGraph &graph, const pagelint::ScriptDocument &document)
        : graph_(graph), index_(document.index()), pages_(index_.pages), text_(document.text()) {}

    // The order matters: ends_ before mark, which looks pages up by their lines; pages before any
    // other node; holders_ before findings and links are assigned; edges last, since they add the
    // missing nodes.
    void build(std::int64_t lines) {
        std::vector<std::int64_t> unclosed, starts;
        for (const Finding &finding : graph_.findings)
            if (finding.rule == Rule::page_unclosed) unclosed.push_back(finding.line);
        // Sorted so that front() is the earliest one, whatever order the findings come in.
        std::sort(unclosed.begin(), unclosed.end());
        for (const IndexedPage &page : pages_) starts.push_back(page.line);
        starts.insert(starts.end(), unclosed.begin(), unclosed.end());
        std::sort(starts.begin(), starts.end());
        for (const IndexedPage &page : pages_) ends_.push_back(end_of(page.line, starts, lines));
        std::vector<PageMarks> marks(pages_.size());
        for (std::size_t i = 0; i < graph_.findings.size(); ++i) mark(i, marks);
        // Pages are the first nodes, so page p of the index is node p. The edges use the index's
        // page numbers as node numbers on the strength of this.
        for (std::size_t p = 0; p < pages_.size(); ++p) add_page(p, marks[p]);
        graph_.nodes.push_back({NodeKind::exit, "exit", "exit", 0, 0, {}, {"exit"}, Tone::plain, {}, {}});
        exit_ = graph_.nodes.size() - 1;
        for (const Finding &finding : graph_.findings)
            if (finding.rule == Rule::page_unclosed) add_unclosed(finding, end_of(finding.line, starts, lines));
        // Every node with lines, by its first line, for page_holding.
        for (std::size_t n = 0; n < graph_.nodes.size(); ++n)
            if (graph_.nodes[n].kind == NodeKind::page || graph_.nodes[n].kind == NodeKind::unclosed)
                holders_.push_back(n);
        std::sort(holders_.begin(), holders_.end(),
                  [&](std::size_t a, std::size_t b) { return graph_.nodes[a].line < graph_.nodes[b].line; });
        if (!pages_.empty() && (unclosed.empty() || unclosed.front() > pages_.front().line)) {
            graph_.entry = 0;
            // Goes right after "page", which add_page puts first.
            graph_.nodes[0].marks.insert(graph_.nodes[0].marks.begin() + 1, "entry");
        }
        for (std::size_t i = 0; i < graph_.findings.size(); ++i) {
            const Finding &finding = graph_.findings[i];
            // A finding before the first declaration belongs to no node, but stays in
            // graph_.findings.
            if (const std::size_t node = node_holding(finding.line); node != none)
                graph_.nodes[node].findings.push_back(i);
            // The pointers stay good because graph_.findings does not change while the builder
            // runs.
            if (finding.rule == Rule::link_unknown) unknown_[finding.line] = &finding;
        }
        add_edges();
    }

private:
    // The page of the index whose lines hold `line`, if any.
    std::size_t page_holding(std::int64_t line) const {
        // The binary search needs the index's pages in ascending line order.
        const auto after = std::upper_bound(pages_.begin(), pages_.end(), line,
                                            [](std::int64_t at, const IndexedPage &page) { return at < page.line; });
        if (after == pages_.begin()) return none;
        const auto page = static_cast<std::size_t>(after - pages_.begin()) - 1;
        return line < ends_[page] ? page : none;
    }

    // The node, a page or an unclosed declaration, whose lines hold `line`.
    std::size_t node_holding(std::int64_t line) const {
        const auto after = std::upper_bound(holders_.begin(), holders_.end(), line,
                                            [&](std::int64_t at, std::size_t n) { return at < graph_.nodes[n].line; });
        if (after == holders_.begin()) return none;
        const std::size_t node = *(after - 1);
        return line < graph_.nodes[node].lines_end ? node : none;
    }

    void add_unclosed(const Finding &finding, std::int64_t lines_end) {
        graph_.nodes.push_back({NodeKind::unclosed,
                                "unclosed-" + std::to_string(unclosed_count_++),
                                unclosed_name(text_, finding),
                                finding.line,
                                lines_end,
                                {},
                                {"unclosed"},
                                Tone::error,
                                {},
                                {}});
    }

    // Turns one finding into a mark on its page. Only the three rules below colour a page; others
    // are still listed among its findings but leave its tone as it was.
    void mark(std::size_t i, std::vector<PageMarks> &marks) const {
        const Finding &finding = graph_.findings[i];
        std::size_t page = none;
        switch (finding.rule) {
            case Rule::page_duplicate:
            case Rule::page_unreachable:
                page = page_holding(finding.line);
                // These two rules speak of a declaration, so they count only when the finding is
                // on the page's declaration line, not merely somewhere inside the page.
                if (page != none && pages_[page].line != finding.line) page = none;
                break;
            case Rule::page_no_links:
                // An "[endpage]" after another one ends no page.
                if (finding.page) page = page_holding(finding.line);
                break;
            default: return;
        }
        if (page == none) return;
        PageMarks &m = marks[page];
        (finding.rule == Rule::page_duplicate     ? m.duplicate
         : finding.rule == Rule::page_unreachable ? m.unreachable
                                                  : m.no_links) = true;
        m.add(tone_of(finding.severity));
    }

    void add_page(std::size_t p, const PageMarks &m) {
        const IndexedPage &page = pages_[p];
        Node node{NodeKind::page,
                  "page-" + std::to_string(p),
                  page.name,
                  page.line,
                  ends_[p],
                  page.endpage_line,
                  {"page"},
                  m.tone,
                  {},
                  {}};
        if (m.duplicate) node.marks.push_back("duplicate");
        if (m.unreachable) node.marks.push_back("unreachable");
        if (m.no_links) node.marks.push_back("no-links");
        graph_.nodes.push_back(std::move(node));
    }

    void add_edge(std::size_t from, std::size_t to, std::int64_t line, EdgeKind kind) {
        graph_.edges.push_back({"edge-" + std::to_string(graph_.edges.size()), from, to, line, kind});
    }

    std::size_t missing_node(const Finding &finding) {
        // The map is given the index the new node will have, so the node must be pushed before
        // anything else is added to nodes. Later links to the same target reuse it, and its line
        // and suggestions stay those of the first.
        const auto [at, added] = missing_.try_emplace(*finding.target, graph_.nodes.size());
        if (added) {
            Node node{NodeKind::missing,
                      "missing-" + std::to_string(missing_.size() - 1),
                      *finding.target,
                      finding.line,
                      0,
                      {},
                      {"missing"},
                      Tone::error,
                      {},
                      {}};
            for (const pagelint::Fix &fix : finding.fixes) node.suggestions.push_back(fix.replacement);
            graph_.nodes.push_back(std::move(node));
        }
        return at->second;
    }

    void add_link(const pagelint::IndexedLink &link) {
        const std::size_t from = node_holding(link.line);
        // A link before every declaration has no node to start from, and one that is not closed
        // draws no edge.
        if (from == none || !link.closed) return;
        // Looked up by line alone and before the exit and page cases, so a link the checker
        // reported as unknown is drawn as broken whatever else the index says of it.
        if (const auto broken = unknown_.find(link.line); broken != unknown_.end()) {
            add_edge(from, missing_node(*broken->second), link.line, EdgeKind::broken);
        } else if (link.exit) {
            add_edge(from, exit_, link.line, EdgeKind::link);
        } else {
            // One link may lead to several pages and then draws one edge to each.
            for (const std::size_t to : index_.pages_of(link)) add_edge(from, to, link.line, EdgeKind::link);
        }
    }

    void add_random(const pagelint::IndexedRandom &random) {
        const std::size_t from = node_holding(random.line);
        if (from == none) return;
        for (const std::size_t to : index_.pages_of(random)) add_edge(from, to, random.line, EdgeKind::random);
    }

    // Links and random pages, merged in line order (a line holds one or the other).
    void add_edges() {
        const auto &links = index_.links;
        const auto &randoms = index_.randoms;
        for (std::size_t l = 0, r = 0; l < links.size() || r < randoms.size();) {
            // Takes the list whose next line is lower: links at 3 and 8 with a random at 5 give
            // edges for 3, 5, 8. When one list is used up, the rest of the other follows.
            if (r == randoms.size() || (l < links.size() && links[l].line < randoms[r].line))
                add_link(links[l++]);
            else
                add_random(randoms[r++]);
        }
    }

    ScriptGraph &graph_;
    const pagelint::ScriptIndex &index_;
    const std::vector<IndexedPage> &pages_;
    std::string_view text_;
    std::vector<std::int64_t> ends_;    // of each page's lines
    // Indexes rather than pointers, since missing nodes are still appended to nodes while these
    // are in use.
    std::vector<std::size_t> holders_;  // nodes with lines, by their first line
    std::size_t unclosed_count_ = 0;
    std::map<std::int64_t, const Finding *> unknown_;  // link-unknown findings by line
    std::map<std::string, std::size_t> missing_;       // missing nodes by target
    std::size_t exit_ = 0;
};

}  // namespace

ScriptGraph build_graph(std::string file, const pagelint::ScriptDocument &document) {
    ScriptGraph graph;
    graph.file = std::move(file);
    graph.findings = document.findings();
    for (Finding &finding : graph.findings) finding.file = {};  // the document's name, not kept
    // The findings must be in the graph by now, as the builder reads them from there and not from
    // the document.
    Builder(graph, document).build(document.totals().lines);
    return graph;
}

std::optional<std::size_t> page_named(const ScriptGraph &graph, std::string_view name) {
    // Pages stand before all other nodes, also in a neighbourhood, which keeps their order, so the
    // search can stop at the first node that is not a page.
    for (std::size_t n = 0; n < graph.nodes.size() && graph.nodes[n].kind == NodeKind::page; ++n)
        if (pagelint::same_folded(graph.nodes[n].name, name)) return n;
    return std::nullopt;
}

}  // namespace zal::graph
