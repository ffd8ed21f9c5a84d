// The language server's methods: JSON-RPC requests and notifications of the
// protocol turned into calls of the script workspace, and its answers and
// findings turned back into the protocol's values.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "script_workspace.h"
#include "transport.h"

namespace zal::lsp {

class LspServer {
public:
    explicit LspServer(Transport &transport);

    // Serves messages until "exit" or the end of the input; the result is
    // the process's exit status: 0 after a shutdown request, else 1.
    int run();

    // Handles one message body; false once "exit" has come.
    bool handle(const std::string &body);

private:
    using json = nlohmann::json;
    using Method = json (LspServer::*)(const json &params);

    void request(const json &id, const std::string &method, const json &params);
    void notification(const std::string &method, const json &params);
    void reply(const json &id, json result);
    void reply_error(const json &id, int code, const std::string &message);
    void send(const json &message);
    void publish(const std::string &uri, std::int64_t version, const std::vector<Finding> &findings, bool unchanged);

    json initialize(const json &params);
    json shutdown(const json &params);
    json definition(const json &params);
    json references(const json &params);
    json completion(const json &params);
    json document_symbol(const json &params);
    json rename(const json &params);
    json code_action(const json &params);

    void did_open(const json &params);
    void did_change(const json &params);
    void did_close(const json &params);

    // Conversions between the protocol's positions and the workspace's places.
    Place place(const std::string &uri, const json &position) const;
    json range(const std::string &uri, const Span &span) const;
    json location(const Location &location) const;
    json diagnostic(const std::string &uri, const Finding &finding) const;

    Transport &transport_;
    ScriptWorkspace workspace_;
    Encoding encoding_ = Encoding::utf16;
    bool initialized_ = false;
    bool shut_down_ = false;
    bool exited_ = false;
    std::map<std::string, json> published_;  // the last diagnostics sent, by document, to send again
};

}  // namespace zal::lsp
