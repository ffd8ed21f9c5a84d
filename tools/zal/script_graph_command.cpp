// `zal script graph FILE [-o OUT] [--format dot|svg|html] [--from PAGE
// [--depth N]]`: the script's pages and links as a graph, drawn from the
// checker's own index, with the check's findings on standard error exactly
// as zal check writes them and its exit status, so that a graph made in CI
// still fails on errors.
#include "script_commands.h"

#include <resize/interrupts.h>
#include <zal_graph/dot_text.h>
#include <zal_graph/page_data.h>
#include <zal_graph/script_graph.h>
#include <zal_graph/svg_picture.h>

#include "check_run.h"
#include "gnu_report.h"
#include "graph/html_page.h"
#include "option_numbers.h"
#include "picture_file.h"
#include "recording_sink.h"
#include "script_source.h"
#include "text_file.h"
#include "text_forms.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

namespace zal {

namespace {

// Adds the graph subcommand and runs it: the command line fills one options struct, which
// run_graph takes through choosing a format, reading, checking, reporting and drawing. The check's
// events are recorded and replayed to standard error before the graph is built, so standard output
// carries the graph alone. Report and graph come from the same checked document. A failure on the
// way prints a message and gives the usage status, while a graph that gets written leaves the
// check's own status to return.
struct GraphOptions {
    std::string input, output, format, from;
    int depth = 2;
};

// Returns the status so that a caller can fail in one statement; in drawn the same int becomes the
// failure side of the variant.
int trouble(const std::string &message) {
    std::fprintf(stderr, "zal script graph: error: %s\n", message.c_str());
    return kExitUsage;
}

// --format, else the output's extension, else DOT; none for an extension
// that names no format.
std::optional<std::string> format_of(const GraphOptions &o) {
    // An explicit format wins over the name: -o a.svg --format dot puts DOT text into a.svg.
    if (!o.format.empty()) return o.format;
    if (o.output.empty()) return "dot";
    // The comparison is by exact case and needs an extension: both "g.SVG" and plain "g" end in
    // nullopt, and run_graph then asks for --format.
    const std::string extension = std::filesystem::path(o.output).extension().string();
    if (extension == ".dot" || extension == ".gv") return "dot";
    if (extension == ".svg") return "svg";
    if (extension == ".html" || extension == ".htm") return "html";
    return std::nullopt;
}

// The check's events for the report, as zal check records a file's.
RecordingSink record(const CheckInput &input, std::variant<std::string, pagelint::ReadFailure> read,
                     pagelint::ScriptDocument &document) {
    RecordingSink recording;
    recording.begin_file(input.name);
    if (const auto *failure = std::get_if<pagelint::ReadFailure>(&read)) {
        // Returns before the document is given any text, so a caller must not build a graph from
        // it; run_graph stops on the tally's unusable flag.
        recording.unreadable(*failure);
        return recording;
    }
    // The get cannot throw, as the failure alternative has already returned.
    document.check(std::move(std::get<std::string>(read)));
    switch (document.outcome()) {
        case pagelint::Outcome::fatal: recording.fatal(pagelint::Fatal::out_of_memory); break;
        case pagelint::Outcome::no_pages: recording.no_pages(); break;
        default:
            for (const pagelint::Finding &finding : document.findings()) recording.finding(finding);
            recording.end_file(document.totals());
            recording.keep_lines(document.text());
    }
    return recording;
}

// The graph in the chosen format, or why it cannot be drawn.
std::variant<std::string, int> drawn(const graph::ScriptGraph &shown, const std::string &format,
                                     const pagelint::ScriptDocument &document, const std::string &title) {
    // Built first for every format: it is the result for dot and the input of the layout for svg
    // and html.
    std::string dot = graph::dot_text(shown);
    // Leaves before the limits on links below, so a script too large to lay out can still be had
    // as DOT.
    if (format == "dot") return dot;
    const auto layout = graph::layout_for(shown);
    if (!layout)
        return trouble(std::to_string(shown.edges.size()) + " links are more than the " +
                       std::to_string(graph::spring_edges) +
                       " that can be laid out in seconds; give --from PAGE to draw one page's neighbourhood, or "
                       "--format dot");
    // Only a note on standard error: the drawing goes on and the exit status is not touched.
    if (layout == graph::Layout::spring)
        std::fprintf(stderr,
                     "zal script graph: note: %zu links drawn, more than the %zu that dot lays out in a second or two: "
                     "laid out by sfdp; --from PAGE draws one page's neighbourhood\n",
                     shown.edges.size(), graph::layered_edges);
    auto svg = graph::svg_picture(dot, *layout);
    if (const auto *failure = std::get_if<graph::LayoutFailure>(&svg))
        return trouble("cannot lay out the graph: " + one_line(failure->message));
    if (format == "svg") return std::move(std::get<std::string>(svg));
    // The HTML page is made around the finished SVG, so it shares the layout, its limits and its
    // failures.
    return graph::html_page(std::get<std::string>(svg), graph::graph_page_data(shown, document.text()), title);
}

int run_graph(const GraphOptions &o) {
    resize::catch_interrupts("the graph was not written");
    const auto format = format_of(o);
    if (!format) return trouble("cannot tell a format by the name '" + o.output + "'; give --format dot, svg or html");
    const bool standard_input = o.input == "-";
    // The name is what messages, the document and the page title show; the source field decides
    // what is opened, so "<stdin>" is not taken for a path.
    const CheckInput input{standard_input ? "<stdin>" : o.input,
                           standard_input ? CheckInput::Source::standard_input : CheckInput::Source::path,
                           {},
                           0};
    // Checked before anything is read, so that -o naming the script itself cannot overwrite it.
    // Standard input has no path to compare.
    if (!o.output.empty() && !standard_input)
        if (const auto replaced = mapset::replaced_file(std::span(&o.input, 1), o.output))
            return trouble("the graph would replace " + *replaced);

    pagelint::ScriptDocument document(input.name, pagelint::RuleSet::standard());
    RecordingSink recording = record(input, read_script(input), document);
    GnuReport report(stderr, use_colour("auto", stderr));
    const RecordingSink::Tally tally = recording.replay(report);
    // Errors in the script give a failing status but do not stop the drawing; the status is
    // carried to the returns at the end.
    const int status = check_status(tally.unusable, tally.errors > 0);
    report.exit_status(status);
    report.finish();
    // Without a usable check there is no index to draw from, and the report has already told why.
    if (tally.unusable) return status;

    graph::ScriptGraph shown = graph::build_graph(input.name, document);
    if (!o.from.empty()) {
        const auto page = graph::page_named(shown, o.from);
        if (!page) return trouble("no page '" + one_line(o.from) + "' in " + one_line(input.name));
        // Cut from the whole graph, so links into the page count as well as links out of it. The
        // links drawn are counted after this, which is how --from gets a large script under the
        // layout limits.
        shown = graph::neighbourhood(shown, *page, o.depth);
    }
    auto out = drawn(shown, *format, document, input.name);
    if (const int *failed = std::get_if<int>(&out)) return *failed;
    const std::string &text = std::get<std::string>(out);
    if (!o.output.empty()) {
        if (const auto error = write_text(o.output, text)) return trouble(*error);
        return status;
    }
    // The flush belongs to the test: fwrite may only fill the buffer, and a full disk or closed
    // pipe then shows up when the buffer is written out.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    if (!written) return trouble(std::string("cannot write the graph: ") + std::strerror(errno));
    return status;
}

}  // namespace

ScriptAction add_script_graph(CLI::App &script) {
    // Parsing happens after this function has returned and writes into these fields, so they live
    // on the heap. The action's copy of the pointer keeps them alive and must therefore outlast
    // the parsing.
    auto options = std::make_shared<GraphOptions>();
    CLI::App *app = script.add_subcommand("graph", "Draw the pages and links of a script as a graph (DOT, SVG, HTML)");
    app->add_option("file", options->input, "The script, or - for standard input")->required();
    app->add_option("-o,--output", options->output,
                    "The file to write, replaced if it exists (default: standard output)");
    app->add_option("--format", options->format, "dot, svg or html (default: by the output's extension, else dot)")
        ->check(CLI::IsMember({"dot", "svg", "html"}));
    CLI::Option *from =
        app->add_option("--from", options->from, "Draw only the pages near PAGE (its name)")->type_name("PAGE");
    // needs(from) makes --depth without --from a usage error instead of an option silently
    // ignored.
    app->add_option("--depth", options->depth, "With --from: pages within N links of it, forward or back (default 2)")
        ->type_name("N")
        ->transform(number_in(0, 1000))
        ->needs(from);
    app->footer("Nodes are the pages (the entry page, the file's first, in bold; pages reached by no link and\n"
                "pages declared again in the warning colour, pages that end without a link in the error colour),\n"
                "one exit node, and a red node for each target that leads no page, with the names it may have\n"
                "meant. Edges are links, labelled by their line; random_page edges are dashed.\nPast " +
                std::to_string(graph::layered_edges) +
                " links the SVG and HTML are laid out by sfdp, which scales, in place of dot's layers;\npast " +
                std::to_string(graph::spring_edges) +
                " they are not made: draw a part with --from.\n"
                "The findings go to standard error as zal check writes them.\n"
                "Exit status: 0 without errors, 1 with errors, 2 for a usage error, a script that cannot be read,\n"
                "an unknown --from page or a graph that cannot be drawn or written.\n"
                "Example: zal script graph samples/scripts/innkeeper.txt -o innkeeper.svg");
    return [app, options]() -> std::optional<int> {
        // No value tells the caller that another subcommand was parsed, which differs from status
        // 0.
        if (!app->parsed()) return std::nullopt;
        try {
            return run_graph(*options);
        } catch (const std::bad_alloc &) {
            // Memory can run out while reading, checking or drawing; caught here, it ends in a
            // message and a status like the other failures.
            return trouble("out of memory");
        } catch (const std::system_error &e) {
            return trouble(e.what());
        }
    };
}

}  // namespace zal
