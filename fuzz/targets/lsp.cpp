// Fuzz target "lsp": the language server on arbitrary bytes. Input: one byte
// whose low bit picks what the rest is: (0) bytes on the wire after an
// initialize request, framed or not; (1) the text of an open script, which
// is then asked queries at columns of its first lines and changed.
#include "harness.h"

#include <string>

#include "lsp_server.h"
#include "script_workspace.h"

namespace fuzz {

namespace {

void wire(std::string_view bytes) {
    std::string input = zal::lsp::frame(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{}})");
    input += bytes;
    zal::lsp::MemoryTransport transport(std::move(input));
    zal::lsp::LspServer server(transport);
    server.run();
}

void text(std::string_view bytes) {
    std::size_t published = 0;
    zal::lsp::ScriptWorkspace workspace([&](const std::string &, std::int64_t, const auto &, bool) { ++published; });
    const std::string uri = "file:///s.txt";
    workspace.open(uri, 1, std::string(bytes));
    expect(published == 1, "opening a script did not publish its findings");
    const zal::lsp::LineMap &lines = *workspace.lines(uri);
    // A few columns of the first lines (and one past the last), as a client
    // may ask anywhere; renames, which check the text twice more, fewer.
    const std::size_t asked = std::min<std::size_t>(lines.lines(), 16);
    for (std::size_t line = 0; line <= asked; ++line) {
        for (std::size_t column : {0, 7, 8, 10, 40}) {
            const zal::lsp::Place at{line, column};
            workspace.definition(uri, at);
            workspace.references(uri, at, true);
            workspace.completion(uri, at);
            if (column == 8 && line < 6) workspace.rename(uri, at, "renamed");
            const std::string_view l = lines.line(*workspace.text(uri), line);
            const std::int64_t units = zal::lsp::column_of(l, column, zal::lsp::Encoding::utf16);
            expect(zal::lsp::bytes_of(l, units, zal::lsp::Encoding::utf16) <= std::min(column, l.size()),
                   "a column went past the byte it came from");
        }
    }
    workspace.symbols(uri);
    workspace.code_actions(uri, 0, lines.lines());
    // An edit in the middle of the text and one past its end.
    workspace.change(uri, 2,
                     {{zal::lsp::Range{{0, 3}, {1, 2}}, "[goto=\""}, {zal::lsp::Range{{99, 0}, {99, 9}}, "\"]"}},
                     zal::lsp::Encoding::utf16);
    workspace.flush();
    expect(published == 2, "a change did not publish its findings");
}

}  // namespace

void lsp(Bytes data) {
    if (data.empty()) return;
    const std::string_view rest(reinterpret_cast<const char *>(data.data()) + 1, data.size() - 1);
    guarded([&] { (data[0] & 1) == 0 ? wire(rest) : text(rest); });
}

}  // namespace fuzz
