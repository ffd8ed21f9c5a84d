// Latency of zal lsp after a change: from the didChange message handed to
// the server to its publishDiagnostics written, for a script of PAGES pages
// with LINKS links each (the shape of bench/tools/make_script.awk) and for
// the bundled sample script. Prints the first of ROUNDS edits (the first
// in a link target makes the document's index) and the median and the
// slowest of the others. Usage: lsp_bench [PAGES [LINKS [ROUNDS]]] (default 100000 3 21)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
            s += "  \"Tell me about " + std::to_string(k) + ".\" " + tags[k % 4] + name((i * 7919 + k * 104729) % pages) +
                 (k == 0 && broken > 0 && i % (pages / broken + 1) == 1 ? "q" : "") +
                 "\"] and more\n";
        s += "[endpage]\n";
    }
    return s;
}

struct Figures {
    double first_ms;        // the first edit, which makes the document's index
    double median_ms, max_ms;  // of the edits after it
    double query_median_ms = 0;  // a definition asked right after the change
};

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Times `rounds` edits of line `line` of text, each typing a letter at
// `column` or taking it out again, to the diagnostics of the new version
// sent. In a link target a link-unknown finding comes and goes; in prose the
// same findings are sent again. With
// after_line_end, each edit comes after a line end typed below the line, or
// taken out again (not timed), whose whole check leaves no index. With
// line_end, the letter is a line end.
Figures time_edits(const std::string &text, int line, int column, int rounds, bool after_line_end = false, bool line_end = false) {
    TimedTransport transport;
    zal::lsp::LspServer server(transport);
    const std::string uri = "file:///bench.txt";
    server.handle(json{{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", json::object()}}.dump());
    server.handle(json{{"jsonrpc", "2.0"},
                       {"method", "textDocument/didOpen"},
                       {"params", {{"textDocument", {{"uri", uri}, {"version", 0}, {"text", text}}}}}}
                      .dump());
    std::vector<double> times, queries;
    const auto change_of = [&](int version, const json &range, const std::string &typed) {
        return json{{"jsonrpc", "2.0"},
                    {"method", "textDocument/didChange"},
                    {"params",
                     {{"textDocument", {{"uri", uri}, {"version", version}}},
                      {"contentChanges", {{{"range", range}, {"text", typed}}}}}}}
            .dump();
    };
    int version = 0;
    for (int round = 1; round <= rounds; ++round) {
        const bool add = round % 2 == 1;
        if (after_line_end)
            server.handle(change_of(++version,
                                    {{"start", {{"line", line + 1}, {"character", 0}}},
                                     {"end", {{"line", add ? line + 1 : line + 2}, {"character", 0}}}},
                                    add ? "\n" : ""));
        const json end = add        ? json{{"line", line}, {"character", column}}
                         : line_end ? json{{"line", line + 1}, {"character", 0}}
                                    : json{{"line", line}, {"character", column + 1}};
        const json range = {{"start", {{"line", line}, {"character", column}}}, {"end", end}};
        const std::string change = change_of(++version, range, add ? (line_end ? "\n" : "x") : "");
        transport.diagnostics = false;
        const Clock::time_point start = Clock::now();
        server.handle(change);
        if (!transport.diagnostics) {
            std::fprintf(stderr, "lsp_bench: round %d sent no diagnostics\n", round);
            std::exit(1);
        }
        times.push_back(std::chrono::duration<double, std::milli>(transport.written - start).count());
        // A query right after the change: the index is the one the edit kept
        // up to date, or is made again after a change of the page tags.
        const Clock::time_point asked = Clock::now();
        server.handle(json{{"jsonrpc", "2.0"},
                           {"id", round},
                           {"method", "textDocument/definition"},
                           {"params",
                            {{"textDocument", {{"uri", uri}}}, {"position", {{"line", line}, {"character", column}}}}}}
                          .dump());
        queries.push_back(std::chrono::duration<double, std::milli>(transport.written - asked).count());
    }
    const std::vector<double> later(times.begin() + (times.size() > 1 ? 1 : 0), times.end());
    return {times.front(), median(later), *std::max_element(later.begin(), later.end()), median(queries)};
}

}  // namespace

int main(int argc, char **argv) {
    const long pages = argc > 1 ? std::atol(argv[1]) : 100000;
    const long links = argc > 2 ? std::atol(argv[2]) : 3;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 21;
    if (pages < 1 || links < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: lsp_bench [PAGES [LINKS [ROUNDS]]]\n");
        return 2;
    }
    const std::string big = make_script(pages, links);
    // A link in the middle of the script: its page's third line, after the tag.
    const long middle = pages / 2;
    const int line = static_cast<int>(middle * (links + 3) + 2);
    const Figures f = time_edits(big, line, 40, rounds);
    std::printf("%ld pages, %ld links each (%.1f MB): change to diagnostics sent: first %.1f ms, then median %.2f ms, "
                "slowest %.2f ms; a definition then: median %.2f ms\n",
                pages, links, static_cast<double>(big.size()) / 1e6, f.first_ms, f.median_ms, f.max_ms,
                f.query_median_ms);
    const Figures later = time_edits(big, line, 40, std::max(3, rounds / 4), true);
    std::printf("the same, after a line end typed or taken out below it: median %.1f ms, slowest %.1f ms\n",
                later.median_ms, later.max_ms);
    const std::string broken = make_script(pages, links, 50);
    const Figures many = time_edits(broken, line, 40, std::max(3, rounds / 2));
    std::printf("the same with 50 other links that lead nowhere: median %.1f ms, slowest %.1f ms\n", many.median_ms,
                many.max_ms);
    const Figures prose = time_edits(big, line - 1, 10, rounds);
    std::printf("the same, a letter typed in prose: the same diagnostics sent again: median %.2f ms, slowest %.2f ms\n",
                prose.median_ms, prose.max_ms);
    const Figures split = time_edits(broken, line - 1, 10, rounds, false, true);
    std::printf("the same with the 50 links, a line end typed in prose or taken out: their findings moved and "
                "sent: median %.2f ms, slowest %.2f ms\n",
                split.median_ms, split.max_ms);

    std::ifstream in(ZAL_SAMPLE_SCRIPT, std::ios::binary);
    const std::string small((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Figures s = time_edits(small, 3, 10, rounds);  // inside the target "Room"
    std::printf("sample script (%zu bytes): change to diagnostics sent: median %.3f ms, slowest %.3f ms\n",
                small.size(), s.median_ms, s.max_ms);
    return 0;
}
