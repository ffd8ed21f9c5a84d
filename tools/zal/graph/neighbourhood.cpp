// One page's neighbourhood: what a script too large to draw whole shows
// around the page a writer works on.
#include "zal_graph/script_graph.h"

#include <vector>

namespace zal::graph {

namespace {

// Marks in `kept` the nodes within depth edges of `from` along the edges'
// direction (forward) or against it; only pages (and unclosed declarations) lead further.
void walk(const ScriptGraph &graph, std::size_t from, int depth, bool forward, std::vector<bool> &kept) {
    std::vector<std::vector<std::size_t>> next(graph.nodes.size());
    for (const Edge &edge : graph.edges) next[forward ? edge.from : edge.to].push_back(forward ? edge.to : edge.from);
    std::vector<bool> seen(graph.nodes.size(), false);
    std::vector<std::size_t> ring{from};
    seen[from] = true;
    for (int step = 0; step <= depth && !ring.empty(); ++step) {
        std::vector<std::size_t> outer;
        for (const std::size_t node : ring) {
            kept[node] = true;
            if (step == depth || graph.nodes[node].kind == NodeKind::exit ||
                graph.nodes[node].kind == NodeKind::missing)
                continue;
            for (const std::size_t to : next[node])
                if (!seen[to]) {
                    seen[to] = true;
                    outer.push_back(to);
                }
        }
        ring = std::move(outer);
    }
}

}  // namespace

ScriptGraph neighbourhood(const ScriptGraph &graph, std::size_t from, int depth) {
    std::vector<bool> kept(graph.nodes.size(), false);
    walk(graph, from, depth, true, kept);
    walk(graph, from, depth, false, kept);
    ScriptGraph part;
    part.file = graph.file;
    part.findings = graph.findings;
    std::vector<std::size_t> moved(graph.nodes.size());
    for (std::size_t n = 0; n < graph.nodes.size(); ++n) {
        if (!kept[n]) continue;
        moved[n] = part.nodes.size();
        if (graph.entry == n) part.entry = part.nodes.size();
        part.nodes.push_back(graph.nodes[n]);
    }
    for (const Edge &edge : graph.edges)
        if (kept[edge.from] && kept[edge.to])
            part.edges.push_back(
                {"edge-" + std::to_string(part.edges.size()), moved[edge.from], moved[edge.to], edge.line, edge.kind});
    return part;
}

}  // namespace zal::graph
