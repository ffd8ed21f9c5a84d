// DOT text of a script's graph. Names reach Graphviz in two forms: quoted
// strings, where '"' and '\' are escaped, and HTML-like labels, where the
// markup characters become entities; in both Graphviz reads entities and
// backslash sequences (\N, \G, \l…) of its own, so every '&' becomes
// &amp; and every backslash is doubled.
#include "zal_graph/dot_text.h"

#include "text_forms.h"

namespace zal::graph {

namespace {

constexpr std::string_view error_fill = "#f6b3b3";
constexpr std::string_view warning_fill = "#fde3a0";
constexpr std::string_view missing_colour = "#c62828";
constexpr std::string_view font = "Helvetica,Arial,sans-serif";

// A name as it is shown: valid UTF-8 on one line.
std::string shown(std::string_view name) { return one_line(utf8_lossy(name)); }

// A DOT quoted string; Graphviz reads entities (&amp;) in it too.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : shown(text)) {
        if (c == '&') {
            out += "&amp;";
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Text inside an HTML-like label.
std::string html(std::string_view text) {
    std::string doubled;
    for (const char c : shown(text)) {
        doubled += c;
        if (c == '\\') doubled += c;
    }
    std::string out;
    append_xml_escaped(out, doubled);
    return out;
}

std::string marks_of(const Node &node) {
    std::string marks;
    for (const std::string_view mark : node.marks) (marks += marks.empty() ? "" : " ") += mark;
    return marks;
}

std::string fill_of(Tone tone) {
    return tone == Tone::error ? std::string(error_fill) : tone == Tone::warning ? std::string(warning_fill) : "white";
}

bool has(const Node &node, std::string_view mark) {
    for (const std::string_view m : node.marks)
        if (m == mark) return true;
    return false;
}

std::string node_statement(const Node &node) {
    std::string out = "  " + quoted(node.id) + " [id=" + quoted(node.id) + ", class=" + quoted(marks_of(node));
    switch (node.kind) {
        case NodeKind::page:
            out += ", label=" + quoted(node.name) + ", tooltip=\"line " + std::to_string(node.line) +
                   "\", fillcolor=\"" + fill_of(node.tone) + '"';
            if (has(node, "entry")) out += ", penwidth=2.5";
            if (has(node, "duplicate")) out += ", peripheries=2";
            break;
        case NodeKind::exit: out += ", label=\"exit\", shape=doublecircle, fillcolor=\"#e8e8e8\""; break;
        case NodeKind::unclosed:
            out += ", label=" + quoted(node.name) + ", tooltip=\"line " + std::to_string(node.line) +
                   "\", style=\"filled,rounded,dashed\", fillcolor=\"" + fill_of(node.tone) + '"';
            break;
        case NodeKind::missing: {
            std::string label = "<<font point-size=\"10\">missing</font><br/>" + html(node.name);
            if (!node.suggestions.empty()) {
                label += "<br/><font point-size=\"10\">did you mean ";
                for (std::size_t i = 0; i < node.suggestions.size(); ++i)
                    label += (i == 0                             ? ""
                              : i + 1 == node.suggestions.size() ? " or "
                                                                 : ", ") +
                             html(node.suggestions[i]);
                label += "?</font>";
            }
            out += ", label=" + label + ">, tooltip=\"first linked at line " + std::to_string(node.line) +
                   "\", style=\"filled,dashed\", color=\"" + std::string(missing_colour) + "\", fontcolor=\"" +
                   std::string(missing_colour) + "\", fillcolor=\"#fdecec\"";
            break;
        }
    }
    return out + "];\n";
}

std::string edge_statement(const ScriptGraph &graph, const Edge &edge) {
    static constexpr std::string_view classes[] = {"link", "random", "broken"};
    const std::string line = std::to_string(edge.line);
    std::string out = "  " + quoted(graph.nodes[edge.from].id) + " -> " + quoted(graph.nodes[edge.to].id) +
                      " [id=" + quoted(edge.id) + ", class=\"" +
                      std::string(classes[static_cast<std::size_t>(edge.kind)]) + "\", xlabel=\"" + line +
                      "\", tooltip=\"line " + line + '"';
    if (edge.kind == EdgeKind::random) out += ", style=dashed";
    if (edge.kind == EdgeKind::broken)
        out += ", color=\"" + std::string(missing_colour) + "\", fontcolor=\"" + std::string(missing_colour) + '"';
    return out + "];\n";
}

// What each mark looks like, under the file's name.
std::string legend(const ScriptGraph &graph) {
    const std::string cell = "<td border=\"1\" cellpadding=\"4\"";
    const std::string missing(missing_colour);
    return "<<table border=\"0\" cellspacing=\"4\"><tr><td colspan=\"4\"><b>" + html(graph.file) +
           "</b></td></tr><tr>" + cell + " style=\"rounded\"><b>entry page</b></td>" + cell + " bgcolor=\"" +
           std::string(error_fill) + "\">error: ends without a link</td>" + cell + " bgcolor=\"" +
           std::string(warning_fill) + "\">warning: reached by no link, declared again</td>" + cell +
           ">declared again: double border</td></tr><tr>" + cell + " color=\"" + missing + "\"><font color=\"" +
           missing + "\">missing page of a broken link</font></td>" + cell + ">link, labelled by its line</td>" + cell +
           ">random_page: dashed</td>" + cell + ">exit: the conversation ends</td></tr><tr>" + cell +
           " style=\"dashed\" bgcolor=\"" + std::string(error_fill) +
           "\">declaration without its closing quote</td></tr></table>>";
}

}  // namespace

std::string dot_text(const ScriptGraph &graph) {
    // Edge labels as xlabels, placed once the layout is made: as labels they
    // take part in it and make dot's layers many times slower; and dot's
    // network simplex bounded, which changes nothing on small graphs.
    std::string out = "digraph script {\n  graph [charset=\"UTF-8\", nslimit=4, nslimit1=4, fontname=\"" +
                      std::string(font) + "\", labelloc=b, label=" + legend(graph) +
                      "];\n  node [shape=box, style=\"rounded,filled\", fontname=\"" + std::string(font) +
                      "\"];\n  edge [fontname=\"" + std::string(font) + "\", fontsize=10];\n";
    for (const Node &node : graph.nodes) out += node_statement(node);
    for (const Edge &edge : graph.edges) out += edge_statement(graph, edge);
    return out + "}\n";
}

}  // namespace zal::graph
