// Latency of zal lsp after a change: from the didChange message handed to
// the server to its publishDiagnostics written, for a script of PAGES pages
// with LINKS links each (the shape of bench/tools/make_script.awk) and for
// the bundled sample script. For each kind of edit, ROUNDS changes that
// make it and take it back in turn: the first, the medians of those made
// and taken back after it, the slowest of them and its ratio to a whole
// check of the script by the document timed in the same run (the check a
// document gets when it is opened), and a definition asked after each. Usage: lsp_bench [PAGES [LINKS [ROUNDS]]]
// (default 100000 3 21)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "check_core.h"
#include "lsp_server.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Notes when the server writes diagnostics.
class TimedTransport final : public zal::lsp::Transport {
public:
    zal::lsp::FrameReader::Frame read() override { return {zal::lsp::FrameReader::Status::end, {}}; }
    void write(std::string_view body) override {
        written = Clock::now();
        diagnostics = body.find("publishDiagnostics") != std::string_view::npos;
    }
    bool pending() override { return false; }  // each change is handled alone
    Clock::time_point written;
    bool diagnostics = false;
};

std::string name(long i) {
    char out[32];
    std::snprintf(out, sizeof out, "room_%06ld_keeper", i);
    return out;
}

// With `broken`, that many pages spread over the script have a first link
// that leads nowhere.
std::string make_script(long pages, long links, long broken = 0) {
    static const char *const tags[] = {"[goto=\"", "[linkto=\"", "[nextpage=\"", "[append=\""};
    std::string s;
    for (long i = 0; i < pages; ++i) {
        s += "[page=\"" + name(i) + "\"]\nThe keeper of room " + std::to_string(i) + " looks up from the ledger.\n";
        for (long k = 0; k < links; ++k)
            s += "  \"Tell me about " + std::to_string(k) + ".\" " + tags[k % 4] +
                 name((i * 7919 + k * 104729) % pages) +
                 (k == 0 && broken > 0 && i % (pages / broken + 1) == 1 ? "q" : "") + "\"] and more\n";
        s += "[endpage]\n";
    }
    return s;
}

struct Figures {
    double first_ms;             // the first edit after the document is opened
    double do_ms, undo_ms;       // medians of the edits after it, made and taken back
    double max_ms;               // the slowest of them
    double query_median_ms = 0;  // a definition asked right after the change
};

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

json position(int line, int character) { return {{"line", line}, {"character", character}}; }

// One change: the range from (line, column) to (end_line, end_column)
// replaced with text.
struct Change {
    int line, column, end_line, end_column;
    std::string text;
};

// Times `rounds` changes that alternate between `make` and `undo`, each
// from the didChange handed over to the diagnostics of the new version
// written; a definition of (line, column) is asked after each.
Figures time_edits(const std::string &text, const Change &make, const Change &undo, int rounds) {
    TimedTransport transport;
    zal::lsp::LspServer server(transport);
    const std::string uri = "file:///bench.txt";
    server.handle(json{{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", json::object()}}.dump());
    server.handle(json{{"jsonrpc", "2.0"},
                       {"method", "textDocument/didOpen"},
                       {"params", {{"textDocument", {{"uri", uri}, {"version", 0}, {"text", text}}}}}}
                      .dump());
    std::vector<double> made, undone, all, queries;
    for (int round = 1; round <= rounds; ++round) {
        const Change &c = round % 2 == 1 ? make : undo;
        const std::string change = json{
            {"jsonrpc", "2.0"},
            {"method", "textDocument/didChange"},
            {"params",
             {{"textDocument", {{"uri", uri}, {"version", round}}},
              {"contentChanges",
               {{{"range", {{"start", position(c.line, c.column)}, {"end", position(c.end_line, c.end_column)}}},
                 {"text", c.text}}}}}}}.dump();
        transport.diagnostics = false;
        const Clock::time_point start = Clock::now();
        server.handle(change);
        if (!transport.diagnostics) {
            std::fprintf(stderr, "lsp_bench: round %d sent no diagnostics\n", round);
            std::exit(1);
        }
        const double ms = std::chrono::duration<double, std::milli>(transport.written - start).count();
        all.push_back(ms);
        if (round > 1) (round % 2 == 1 ? made : undone).push_back(ms);
        const Clock::time_point asked = Clock::now();
        server.handle(
            json{{"jsonrpc", "2.0"},
                 {"id", round},
                 {"method", "textDocument/definition"},
                 {"params", {{"textDocument", {{"uri", uri}}}, {"position", position(make.line, make.column)}}}}
                .dump());
        queries.push_back(std::chrono::duration<double, std::milli>(transport.written - asked).count());
    }
    return {all.front(), median(made), median(undone), *std::max_element(all.begin() + 1, all.end()), median(queries)};
}

// The median of three whole checks of text with zal's rules: by the
// checker's document (which keeps what an edit needs) and by check_text.
struct WholeCheck {
    double document_ms, text_ms;
};

WholeCheck whole_check_ms(const std::string &text) {
    class Null final : public pagelint::CheckSink {
    public:
        void begin_file(std::string_view) override {}
        void unreadable(const pagelint::ReadFailure &) override {}
        void no_pages() override {}
        void finding(const pagelint::Finding &) override {}
        void end_file(const pagelint::FileTotals &) override {}
        void fatal(pagelint::Fatal) override {}
    };
    std::vector<double> document, plain;
    const pagelint::RuleSet rules = pagelint::RuleSet::standard();
    for (int i = 0; i < 3; ++i) {
        pagelint::ScriptDocument checked("bench", rules);
        Clock::time_point start = Clock::now();
        checked.check(text);
        document.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        Null sink;
        start = Clock::now();
        pagelint::check_text("bench", text, rules, sink);
        plain.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return {median(document), median(plain)};
}

}  // namespace

int main(int argc, char **argv) {
    const long pages = argc > 1 ? std::atol(argv[1]) : 100000;
    const long links = argc > 2 ? std::atol(argv[2]) : 3;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 21;
    if (pages < 1 || links < 1 || rounds < 3) {
        std::fprintf(stderr, "usage: lsp_bench [PAGES [LINKS [ROUNDS]]] (ROUNDS at least 3)\n");
        return 2;
    }
    const std::string big = make_script(pages, links);
    const std::string broken = make_script(pages, links, 50);
    // A page in the middle of the script: its declaration, a line of prose,
    // its links (the tag at column 21, the target from 28), its [endpage].
    const int page = static_cast<int>((pages / 2) * (links + 3));
    const int prose = page + 1, link = page + 2;
    const WholeCheck checks = whole_check_ms(big);
    const double whole = checks.document_ms;
    std::printf("%ld pages, %ld links each (%.1f MB); a whole check (median of 3): %.1f ms by the document, "
                "%.1f ms by check_text\n",
                pages, links, static_cast<double>(big.size()) / 1e6, whole, checks.text_ms);
    std::printf("%-44s %10s %10s %10s %10s %8s %12s\n", "edit (made / taken back)", "first ms", "made ms", "back ms",
                "slowest", "/ whole", "definition");
    const auto row = [&](const char *kind, const std::string &text, const Change &make, const Change &undo) {
        const Figures f = time_edits(text, make, undo, rounds);
        std::printf("%-44s %10.1f %10.2f %10.2f %10.2f %8.2f %12.2f\n", kind, f.first_ms, f.do_ms, f.undo_ms, f.max_ms,
                    f.max_ms / whole, f.query_median_ms);
    };
    row("a letter in a link target", big, {link, 40, link, 40, "x"}, {link, 40, link, 41, ""});
    row("the same, 50 other links leading nowhere", broken, {link, 40, link, 40, "x"}, {link, 40, link, 41, ""});
    const std::string tag = "[goto=\"" + name(7) + "\"] ";
    row("a link tag typed into prose", big, {prose, 0, prose, 0, tag},
        {prose, 0, prose, static_cast<int>(tag.size()), ""});
    row("[endpage] typed into prose", big, {prose, 0, prose, 0, "[endpage] "}, {prose, 0, prose, 10, ""});
    row("a page declared / removed", big, {prose, 0, prose, 0, "[page=\"room_new_keeper\"]\n"},
        {prose, 0, prose + 1, 0, ""});
    row("a page renamed (a letter in its name)", big, {page, 10, page, 10, "x"}, {page, 10, page, 11, ""});
    row("the same, 50 links leading nowhere", broken, {page, 10, page, 10, "x"}, {page, 10, page, 11, ""});
    row("a line split / joined before a link", big, {link, 10, link, 10, "\n"}, {link, 10, link + 1, 0, ""});
    row("a letter in prose", big, {prose, 10, prose, 10, "x"}, {prose, 10, prose, 11, ""});
    row("a line split / joined in prose, 50 broken", broken, {prose, 10, prose, 10, "\n"},
        {prose, 10, prose + 1, 0, ""});

    std::ifstream in(ZAL_SAMPLE_SCRIPT, std::ios::binary);
    const std::string small((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Figures s = time_edits(small, {3, 10, 3, 10, "x"}, {3, 10, 3, 11, ""}, rounds);  // inside the target "Room"
    std::printf("sample script (%zu bytes), a letter in a link target: median %.3f / %.3f ms, slowest %.3f ms\n",
                small.size(), s.do_ms, s.undo_ms, s.max_ms);
    return 0;
}
