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

constexpr std::size_t none = ~std::size_t{0};

Tone tone_of(pagelint::Severity severity) {
    return severity == pagelint::Severity::error ? Tone::error : Tone::warning;
}

// Where each page's lines end: at the next declaration, with or without
// its closing quote, or after the last line.
std::vector<std::int64_t> ends_of(const std::vector<IndexedPage> &pages, const std::vector<std::int64_t> &unclosed,
                                  std::int64_t lines) {
    std::vector<std::int64_t> ends(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto next = std::upper_bound(unclosed.begin(), unclosed.end(), pages[p].line);
        ends[p] =
            std::min(p + 1 < pages.size() ? pages[p + 1].line : lines + 1, next != unclosed.end() ? *next : lines + 1);
    }
    return ends;
}

// What the findings say of each page, before it becomes marks.
struct PageMarks {
    bool duplicate = false;
    bool unreachable = false;
    bool no_links = false;
    Tone tone = Tone::plain;
    void add(Tone t) { tone = std::max(tone, t); }
};

class Builder {
public:
    Builder(ScriptGraph &graph, const pagelint::ScriptDocument &document)
        : graph_(graph), index_(document.index()), pages_(index_.pages) {}

    void build(std::int64_t lines) {
        for (const Finding &finding : graph_.findings)
            if (finding.rule == Rule::page_unclosed) unclosed_.push_back(finding.line);
        ends_ = ends_of(pages_, unclosed_, lines);
        std::vector<PageMarks> marks(pages_.size());
        for (std::size_t i = 0; i < graph_.findings.size(); ++i) mark(i, marks);
        for (std::size_t p = 0; p < pages_.size(); ++p) add_page(p, marks[p]);
        graph_.nodes.push_back({NodeKind::exit, "exit", "exit", 0, 0, {}, {"exit"}, Tone::plain, {}, {}});
        exit_ = graph_.nodes.size() - 1;
        if (!pages_.empty() && (unclosed_.empty() || unclosed_.front() > pages_.front().line)) {
            graph_.entry = 0;
            graph_.nodes[0].marks.insert(graph_.nodes[0].marks.begin() + 1, "entry");
        }
        for (std::size_t i = 0; i < graph_.findings.size(); ++i) {
            const Finding &finding = graph_.findings[i];
            if (const std::size_t page = page_holding(finding.line); page != none)
                graph_.nodes[page].findings.push_back(i);
            if (finding.rule == Rule::link_unknown) unknown_[finding.line] = &finding;
        }
        add_edges();
    }

private:
    // The page whose lines hold `line`, if any.
    std::size_t page_holding(std::int64_t line) const {
        const auto after = std::upper_bound(pages_.begin(), pages_.end(), line,
                                            [](std::int64_t at, const IndexedPage &page) { return at < page.line; });
        if (after == pages_.begin()) return none;
        const auto page = static_cast<std::size_t>(after - pages_.begin()) - 1;
        return line < ends_[page] ? page : none;
    }

    void mark(std::size_t i, std::vector<PageMarks> &marks) const {
        const Finding &finding = graph_.findings[i];
        std::size_t page = none;
        switch (finding.rule) {
            case Rule::page_duplicate:
            case Rule::page_unreachable:
                page = page_holding(finding.line);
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
        const std::size_t from = page_holding(link.line);
        if (from == none || !link.closed) return;
        if (const auto broken = unknown_.find(link.line); broken != unknown_.end()) {
            add_edge(from, missing_node(*broken->second), link.line, EdgeKind::broken);
        } else if (link.exit) {
            add_edge(from, exit_, link.line, EdgeKind::link);
        } else {
            for (const std::size_t to : index_.pages_of(link)) add_edge(from, to, link.line, EdgeKind::link);
        }
    }

    void add_random(const pagelint::IndexedRandom &random) {
        const std::size_t from = page_holding(random.line);
        if (from == none) return;
        for (const std::size_t to : index_.pages_of(random)) add_edge(from, to, random.line, EdgeKind::random);
    }

    // Links and random pages, merged in line order (a line holds one or the other).
    void add_edges() {
        const auto &links = index_.links;
        const auto &randoms = index_.randoms;
        for (std::size_t l = 0, r = 0; l < links.size() || r < randoms.size();) {
            if (r == randoms.size() || (l < links.size() && links[l].line < randoms[r].line))
                add_link(links[l++]);
            else
                add_random(randoms[r++]);
        }
    }

    ScriptGraph &graph_;
    const pagelint::ScriptIndex &index_;
    const std::vector<IndexedPage> &pages_;
    std::vector<std::int64_t> unclosed_;               // lines of declarations without a closing quote, ascending
    std::vector<std::int64_t> ends_;                   // of each page's lines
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
    Builder(graph, document).build(document.totals().lines);
    return graph;
}

std::optional<std::size_t> page_named(const ScriptGraph &graph, std::string_view name) {
    for (std::size_t n = 0; n < graph.nodes.size() && graph.nodes[n].kind == NodeKind::page; ++n)
        if (pagelint::same_folded(graph.nodes[n].name, name)) return n;
    return std::nullopt;
}

}  // namespace zal::graph
