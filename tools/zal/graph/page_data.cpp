// The JSON of a graph's pages for the browser page.
#include "zal_graph/page_data.h"

#include <nlohmann/json.hpp>

#include "report.h"
#include "text_forms.h"

namespace zal::graph {

namespace {

using json = nlohmann::ordered_json;

// Where each line of a text begins, and the text's end after the last.
class Lines {
public:
    // A text ending in a newline gets one more start, equal to its size: "a\nb\n" gives 0, 2 and
    // 4, and an empty text gives just 0.
    explicit Lines(std::string_view text) : text_(text) {
        starts_.push_back(0);
        for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
            starts_.push_back(at + 1);
    }
    // Lines [first, end), numbered from 1, with their line ends.
    std::string_view span(std::int64_t first, std::int64_t end) const {
        // An end past the last line is cut to the text's end, so a lines_end of the line count
        // plus one is fine. end must not be below first, as the unsigned difference would wrap.
        const std::size_t begin = offset(first);
        return text_.substr(begin, offset(end) - begin);
    }
    std::string_view line(std::int64_t number) const {
        // A last line without a newline comes back whole, since find then gives npos; a '\r'
        // before the newline stays.
        const std::string_view whole = span(number, number + 1);
        return whole.substr(0, whole.find('\n'));
    }

private:
    std::size_t offset(std::int64_t number) const {
        const auto n = static_cast<std::size_t>(std::max<std::int64_t>(number - 1, 0));
        return n < starts_.size() ? starts_[n] : text_.size();
    }
    // A view, so the text must outlive this object and the spans taken from it.
    std::string_view text_;
    std::vector<std::size_t> starts_;
};

// Indexed by EdgeKind's value, so the order must stay that of the enum.
constexpr const char *kinds[] = {"link", "random", "broken"};

// The finding's columns are converted against its own line, so lines must come from the very text
// that was checked.
json finding_of(const pagelint::Finding &finding, const Lines &lines) {
    const bool error = finding.severity == pagelint::Severity::error;
    return {{"line", finding.line},
            {"column", char_columns(lines.line(finding.line), finding.columns).begin},
            {"severity", error ? "error" : "warning"},
            {"rule", pagelint::info(finding.rule).id},
            {"message", utf8_lossy(pagelint::message_of(finding))}};
}

// node.findings are indexes into graph.findings, which a neighbourhood copies whole so that they
// still hold.
json page_of(const ScriptGraph &graph, const Node &node, const Lines &lines) {
    json marks = json::array();
    for (const std::string_view mark : node.marks) marks.push_back(mark);
    json findings = json::array();
    for (const std::size_t f : node.findings) findings.push_back(finding_of(graph.findings[f], lines));
    return {{"id", node.id},
            {"name", utf8_lossy(node.name)},
            {"line", node.line},
            {"end_line", node.end_line ? json(*node.end_line) : json(nullptr)},
            {"text", utf8_lossy(lines.span(node.line, node.lines_end))},
            {"marks", std::move(marks)},
            {"findings", std::move(findings)}};
}

json missing_of(const Node &node) {
    json suggestions = json::array();
    for (const std::string &name : node.suggestions) suggestions.push_back(utf8_lossy(name));
    return {{"id", node.id}, {"target", utf8_lossy(node.name)}, {"suggestions", std::move(suggestions)}};
}

}  // namespace

// Unclosed declarations go among the pages, as they too have lines. The exit is in neither list,
// though edges can name its id.
std::string graph_page_data(const ScriptGraph &graph, std::string_view text) {
    const Lines lines(text);
    json pages = json::array();
    json missing = json::array();
    for (const Node &node : graph.nodes) {
        if (node.kind == NodeKind::page || node.kind == NodeKind::unclosed)
            pages.push_back(page_of(graph, node, lines));
        if (node.kind == NodeKind::missing) missing.push_back(missing_of(node));
    }
    json edges = json::array();
    // Node indexes change when a neighbourhood is cut out, ids do not, so the edges are written
    // with ids.
    for (const Edge &edge : graph.edges)
        edges.push_back({{"id", edge.id},
                         {"from", graph.nodes[edge.from].id},
                         {"to", graph.nodes[edge.to].id},
                         {"line", edge.line},
                         {"kind", kinds[static_cast<std::size_t>(edge.kind)]}});
    const json data = {{"file", utf8_lossy(graph.file)},
                       {"entry", graph.entry ? json(graph.nodes[*graph.entry].id) : json(nullptr)},
                       {"pages", std::move(pages)},
                       {"missing", std::move(missing)},
                       {"edges", std::move(edges)}};
    // dump throws on a string that is not valid UTF-8, which is why names, texts and messages went
    // through utf8_lossy before.
    return data.dump();
}

}  // namespace zal::graph
