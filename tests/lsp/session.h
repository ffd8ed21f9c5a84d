// Runs the server over the in-memory transport: a session's messages go in
// whole, and what the server wrote comes back parsed, with its exit status.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "lsp_server.h"

namespace lsp_test {

using nlohmann::json;

struct Replies {
    int status = -1;
    std::vector<json> messages;

    // The answer to request `id`.
    json answer(int id) const {
        for (const json &m : messages)
            if (m.contains("id") && m["id"] == id) return m;
        return nullptr;
    }
    // The params of every notification of `method`, in order.
    std::vector<json> notices(const std::string &method) const {
        std::vector<json> out;
        for (const json &m : messages)
            if (m.value("method", "") == method) out.push_back(m["params"]);
        return out;
    }
};

inline json request(int id, const std::string &method, json params = json::object()) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}
inline json notice(const std::string &method, json params = json::object()) {
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

// Raw frames, as bytes on the wire.
inline Replies run_raw(const std::string &input) {
    zal::lsp::MemoryTransport transport(input);
    zal::lsp::LspServer server(transport);
    Replies replies;
    replies.status = server.run();
    for (const std::string &body : transport.written) replies.messages.push_back(json::parse(body));
    return replies;
}

// Every message at hand at once, as a client that sends a burst.
inline Replies run(const std::vector<json> &messages) {
    std::string input;
    for (const json &m : messages) input += zal::lsp::frame(m.dump());
    return run_raw(input);
}

// One message after another, each handled before the next comes, as a
// client that waits between keystrokes.
inline Replies step(const std::vector<json> &messages) {
    zal::lsp::MemoryTransport transport("");
    zal::lsp::LspServer server(transport);
    for (const json &m : messages)
        if (!server.handle(m.dump())) break;
    Replies replies;
    replies.status = server.run();  // the input is over: the status of the session
    for (const std::string &body : transport.written) replies.messages.push_back(json::parse(body));
    return replies;
}

inline const std::string kUri = "file:///work/s.txt";

// initialize and initialized, then the messages, then shutdown and exit,
// one after another.
inline Replies session(std::vector<json> messages, json capabilities = json::object()) {
    std::vector<json> all = {request(0, "initialize", {{"capabilities", std::move(capabilities)}}),
                             notice("initialized")};
    all.insert(all.end(), messages.begin(), messages.end());
    all.push_back(request(9999, "shutdown"));
    all.push_back(notice("exit"));
    return step(all);
}

inline json open_doc(const std::string &text, int version = 1) {
    return notice("textDocument/didOpen",
                  {{"textDocument", {{"uri", kUri}, {"languageId", "zal"}, {"version", version}, {"text", text}}}});
}

inline json at(int line, int character) {
    return {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", line}, {"character", character}}}};
}

inline json range(int l0, int c0, int l1, int c1) {
    return {{"start", {{"line", l0}, {"character", c0}}}, {"end", {{"line", l1}, {"character", c1}}}};
}

}  // namespace lsp_test
