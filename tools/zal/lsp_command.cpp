// zal lsp: the language server for conversation scripts, on standard input
// and output, for editors.
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "commands.h"
#include "lsp/lsp_server.h"
#include "lsp/transport.h"

namespace zal {

Command add_lsp(CLI::App &zal) {
    CLI::App *app = zal.add_subcommand(
        "lsp", "Serve the language server protocol on standard input and output: an editor starts it and shows "
               "the findings of 'zal check' while a script is written, jumps from links to pages, completes page "
               "names, outlines and renames pages.");
    // Editors' clients add --stdio to say which transport they expect; it is the only one.
    app->add_flag("--stdio")->description("Talk over standard input and output (the default and only transport)");
    return {app, [] {
                // Started by hand, it would wait in silence for a client's first frame.
                if (isatty(STDIN_FILENO))
                    std::fputs("zal lsp speaks the Language Server Protocol on standard input and output; start it "
                               "from an editor \u2014 see docs/editors.md\n",
                               stderr);
                // A client that goes away must end the loop through its end of input, not a signal.
                std::signal(SIGPIPE, SIG_IGN);
                lsp::StreamTransport transport;
                lsp::LspServer server(transport);
                return server.run();
            }};
}

}  // namespace zal
