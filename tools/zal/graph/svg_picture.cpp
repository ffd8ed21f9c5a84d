// SVG through Graphviz's gvc and cgraph libraries. Each of their objects is
// held by an owner that frees it, in the reverse order of making: the drawn
// text, the layout, the graph, and at the process's end the one context.
// Graphviz reports its errors through a handler that is process-wide; while
// a picture is made it goes to the picture's own message, so that nothing
// is printed.
#include "zal_graph/svg_picture.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <memory>

namespace zal::graph {

namespace {

thread_local std::string *messages = nullptr;

int keep_message(char *message) {
    if (messages != nullptr) *messages += message;
    return 0;
}

// Graphviz's messages go to `into` while this lives.
class MessagesTo {
public:
    explicit MessagesTo(std::string &into) : previous_(agseterrf(keep_message)), level_(agseterr(AGERR)) {
        messages = &into;
        agreseterrors();
    }
    ~MessagesTo() {
        messages = nullptr;
        agseterr(level_);
        agseterrf(previous_);
    }
    MessagesTo(const MessagesTo &) = delete;
    MessagesTo &operator=(const MessagesTo &) = delete;

private:
    agusererrf previous_;
    agerrlevel_t level_;
};

struct FreeContext {
    void operator()(GVC_t *context) const { gvFreeContext(context); }
};
struct CloseGraph {
    void operator()(Agraph_t *graph) const { agclose(graph); }
};
struct FreeRendered {
    void operator()(char *data) const { gvFreeRenderData(data); }
};

// A layout made, freed before its graph.
class LaidOut {
public:
    LaidOut(GVC_t *context, Agraph_t *graph, const char *engine)
        : context_(context), graph_(graph), made_(gvLayout(context, graph, engine) == 0) {}
    ~LaidOut() {
        if (made_) gvFreeLayout(context_, graph_);
    }
    LaidOut(const LaidOut &) = delete;
    LaidOut &operator=(const LaidOut &) = delete;
    bool made() const { return made_; }

private:
    GVC_t *context_;
    Agraph_t *graph_;
    bool made_;
};

// One context for the process: the text layout plug-in keeps the last font
// it measured, by a pointer into the context that made it, and a second
// context would have it read the first one's freed memory. Not for more
// than one thread at once, as Graphviz itself is not.
GVC_t *context() {
    static const std::unique_ptr<GVC_t, FreeContext> made(gvContext());
    return made.get();
}

LayoutFailure failure(std::string messages, std::string_view otherwise) {
    while (!messages.empty() && (messages.back() == '\n' || messages.back() == ' ')) messages.pop_back();
    return {messages.empty() ? std::string(otherwise) : messages};
}

}  // namespace

std::optional<Layout> layout_for(const ScriptGraph &graph) {
    if (graph.edges.size() <= layered_edges) return Layout::layered;
    if (graph.edges.size() <= spring_edges) return Layout::spring;
    return std::nullopt;
}

std::string_view engine_of(Layout layout) { return layout == Layout::layered ? "dot" : "sfdp"; }

std::variant<std::string, LayoutFailure> svg_picture(std::string_view dot, Layout layout) {
    std::string said;
    const MessagesTo to(said);
    GVC_t *const gvc = context();
    if (!gvc) return LayoutFailure{"Graphviz cannot start"};
    const std::string text(dot);  // agmemread wants the text's end
    const std::unique_ptr<Agraph_t, CloseGraph> graph(agmemread(text.c_str()));
    if (!graph) return failure(said, "Graphviz cannot read the graph");
    const LaidOut laid(gvc, graph.get(), std::string(engine_of(layout)).c_str());
    if (!laid.made()) return failure(said, "Graphviz cannot lay the graph out");
    char *data = nullptr;
    unsigned int length = 0;
    const int drawn = gvRenderData(gvc, graph.get(), "svg", &data, &length);
    const std::unique_ptr<char, FreeRendered> rendered(data);
    if (drawn != 0 || !rendered) return failure(said, "Graphviz cannot draw the graph as SVG");
    return std::string(rendered.get(), length);
}

}  // namespace zal::graph
