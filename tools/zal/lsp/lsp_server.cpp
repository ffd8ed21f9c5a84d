// The protocol's methods over the script workspace, and the conversions of
// positions, ranges, findings and edits between the two.
#include "lsp_server.h"

#include "zal_version.h"

namespace zal::lsp {

namespace {

// JSON-RPC and protocol error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestFailed = -32803;

// SymbolKind and CompletionItemKind values.
constexpr int kSymbolNamespace = 3;
constexpr int kCompletionReference = 18;
constexpr int kCompletionKeyword = 14;

// A request that cannot be answered, with the error to answer it with.
struct Refusal {
    // Handlers throw a Refusal, as initialize and rename do, and request turns it into an error
    // reply with this code and message.
    int code;
    std::string message;
};

}  // namespace

// The callback holds this, and publish uses published_, which is declared after workspace_ and so
// built later. Findings must therefore be handed over only once construction is done. The
// transport is kept by reference and must outlive the server.
LspServer::LspServer(Transport &transport)
    : transport_(transport),
      workspace_([this](const std::string &uri, std::int64_t version, const std::vector<Finding> &findings,
                        bool unchanged) { publish(uri, version, findings, unchanged); }) {}

int LspServer::run() {
    for (;;) {
        FrameReader::Frame frame = transport_.read();
        if (frame.status == FrameReader::Status::end) break;
        if (frame.status == FrameReader::Status::malformed) continue;  // no body to answer
        if (!handle(frame.body)) break;
    }
    // Both flags are needed for 0: input that ends without "exit" gives 1 even after a shutdown
    // request, and so does "exit" without a shutdown before it.
    return shut_down_ && exited_ ? 0 : 1;
}

bool LspServer::handle(const std::string &body) {
    // With exceptions turned off, a failed parse gives a discarded value, which the next test
    // catches. No id can be read from such a body, so the error goes out with a null id.
    const json message = json::parse(body, nullptr, false);
    if (message.is_discarded()) {
        reply_error(nullptr, kParseError, "the message is not valid JSON");
        return true;
    }
    // A JSON array, and so a JSON-RPC batch, is refused here as a whole with one error. After this
    // test the lookups below work on an object.
    if (!message.is_object()) {
        reply_error(nullptr, kInvalidRequest, "a message must be a JSON object");
        return true;
    }
    const auto method = message.find("method");
    const auto id = message.find("id");
    // An id such as 1.5, null or an object is present but not valid. It counts neither as a
    // request to run nor as a notification, and gets an error with a null id below.
    const bool valid_id = id != message.end() && (id->is_number_integer() || id->is_string());
    if (method == message.end() || !method->is_string()) {
        // A response to the server (it sends no requests) is dropped.
        if (id != message.end() && !message.contains("result") && !message.contains("error"))
            reply_error(valid_id ? *id : json(nullptr), kInvalidRequest, "a request needs a method");
        return true;
    }
    // This is a named object because given may refer to it until the method ends. Handlers then
    // see an empty object when params is left out, and their at() calls throw as for any missing
    // key.
    const json no_params = json::object();
    const auto params = message.find("params");
    const json &given = params == message.end() ? no_params : *params;
    // Only a missing id makes a notification; "id": null is present and falls to the error branch.
    if (id == message.end()) {
        notification(method->get<std::string>(), given);
    } else if (!valid_id) {
        reply_error(nullptr, kInvalidRequest, "a request's id must be a number or a string");
    } else {
        request(*id, method->get<std::string>(), given);
    }
    // Changes that came in a burst are checked once, after the last of them.
    if (!exited_ && !transport_.pending()) workspace_.flush();
    // exited_ is set by the "exit" notification alone, so errors above keep the server running.
    return !exited_;
}

void LspServer::request(const json &id, const std::string &method, const json &params) {
    // A method is served only if it is listed here, and its handler must have the Method
    // signature. The table is built once, at the first request.
    static const std::map<std::string, Method> methods = {
        {"initialize", &LspServer::initialize},
        {"shutdown", &LspServer::shutdown},
        {"textDocument/definition", &LspServer::definition},
        {"textDocument/references", &LspServer::references},
        {"textDocument/completion", &LspServer::completion},
        {"textDocument/documentSymbol", &LspServer::document_symbol},
        {"textDocument/rename", &LspServer::rename},
        {"textDocument/codeAction", &LspServer::code_action},
    };
    const auto found = methods.find(method);
    // This test comes first, so an unknown method gets kMethodNotFound before initialize and after
    // shutdown too.
    if (found == methods.end()) return reply_error(id, kMethodNotFound, "no method " + method);
    // A second initialize passes this test and is refused by the handler itself.
    if (!initialized_ && method != "initialize")
        return reply_error(id, kServerNotInitialized, "the server is not initialized");
    // This holds for every listed method, so a second shutdown request is answered with an error
    // as well.
    if (shut_down_) return reply_error(id, kInvalidRequest, "the server is shut down");
    workspace_.flush();  // an answer reflects every change before it
    try {
        // The handler finishes before reply sends its result, so a handler that throws leads to an
        // error reply alone, never to two answers for one id.
        reply(id, (this->*found->second)(params));
    } catch (const json::exception &e) {
        // Handlers read their parameters with at() and get(), which throw on a missing key or a
        // wrong type. That is how they validate input without tests of their own.
        reply_error(id, kInvalidParams, std::string("invalid parameters: ") + e.what());
    } catch (const Refusal &refusal) {
        reply_error(id, refusal.code, refusal.message);
    }
}

void LspServer::notification(const std::string &method, const json &params) {
    // This stands before the state test below, so "exit" works even when initialize never came or
    // shutdown already did.
    if (method == "exit") {
        exited_ = true;
        return;
    }
    // Document changes outside the span from initialize to shutdown are dropped silently, since a
    // notification cannot be answered. It also means that positions are not read before their
    // encoding is agreed.
    if (!initialized_ || shut_down_) return;
    try {
        if (method == "textDocument/didOpen")
            did_open(params);
        else if (method == "textDocument/didChange")
            did_change(params);
        else if (method == "textDocument/didClose")
            did_close(params);
        // Others ("initialized", "$/cancelRequest", ...) need nothing.
    } catch (const json::exception &) {
        // A notification has no answer: one with wrong parameters is dropped.
    }
}

void LspServer::reply(const json &id, json result) {
    // A null result, such as that of shutdown, still goes out as a "result" member; JSON-RPC tells
    // a success from an error by that member.
    send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void LspServer::reply_error(const json &id, int code, const std::string &message) {
    send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void LspServer::send(const json &message) {
    // Text that is not UTF-8 (a script's bytes) goes out with replacement characters.
    transport_.write(message.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Lifecycle.

LspServer::json LspServer::initialize(const json &params) {
    if (initialized_) throw Refusal{kInvalidRequest, "initialize came twice"};
    const json *encodings = nullptr;
    if (const auto general = params.find("capabilities"); general != params.end() && general->is_object())
        if (const auto g = general->find("general"); g != general->end() && g->is_object())
            if (const auto e = g->find("positionEncodings"); e != g->end() && e->is_array()) encodings = &*e;
    // UTF-16 is the protocol's default and stays in force when the client lists no encodings.
    // UTF-8 wins wherever it stands in the list: ["utf-16", "utf-8"] gives UTF-8. The choice must
    // be made before the reply below, which reports it, and holds for every later position.
    encoding_ = Encoding::utf16;
    if (encodings)
        for (const json &e : *encodings)
            if (e == "utf-8") encoding_ = Encoding::utf8;
    initialized_ = true;
    // Sync kind 2 is incremental: the client sends edits with ranges rather than whole texts,
    // though did_change takes both. A provider announced here needs its method in the table of
    // request.
    return {
        {"capabilities",
         {
             {"positionEncoding", encoding_ == Encoding::utf8 ? "utf-8" : "utf-16"},
             {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
             {"definitionProvider", true},
             {"referencesProvider", true},
             {"completionProvider", {{"triggerCharacters", {"\""}}}},
             {"documentSymbolProvider", true},
             {"renameProvider", true},
             {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
         }},
        {"serverInfo", {{"name", "zal"}, {"version", ZAL_VERSION}}},
    };
}

LspServer::json LspServer::shutdown(const json &) {
    shut_down_ = true;
    return nullptr;
}

// Text sync.

void LspServer::did_open(const json &params) {
    const json &document = params.at("textDocument");
    workspace_.open(document.at("uri").get<std::string>(), document.value("version", std::int64_t{0}),
                    document.at("text").get<std::string>());
}

void LspServer::did_change(const json &params) {
    const json &document = params.at("textDocument");
    // All changes are read before the workspace is called. If the third of three is malformed, the
    // exception leaves the document without the first two as well, not half changed.
    std::vector<TextEdit> edits;
    for (const json &change : params.at("contentChanges")) {
        TextEdit edit{std::nullopt, change.at("text").get<std::string>()};
        // A change without a range replaces the whole text; the range then stays nullopt, which
        // ScriptWorkspace::change tests.
        if (const auto r = change.find("range"); r != change.end()) {
            const auto position = [](const json &p) {
                return Position{p.at("line").get<std::int64_t>(), p.at("character").get<std::int64_t>()};
            };
            edit.range = Range{position(r->at("start")), position(r->at("end"))};
        }
        edits.push_back(std::move(edit));
    }
    workspace_.change(document.at("uri").get<std::string>(), document.value("version", std::int64_t{0}), edits,
                      encoding_);
}

void LspServer::did_close(const json &params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    workspace_.close(uri);
    // With the entry gone, publish finds a null value when the document is opened again and builds
    // its diagnostics anew. The empty list sent below makes the client clear what it still shows.
    published_.erase(uri);
    send({{"jsonrpc", "2.0"},
          {"method", "textDocument/publishDiagnostics"},
          {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
}

// Every version gets its diagnostics, the same ones too: a client places
// them on the text of the version they name, and keeps them where they were
// (on the old text's offsets) until it is told again.
void LspServer::publish(const std::string &uri, std::int64_t version, const std::vector<Finding> &findings,
                        bool unchanged) {
    // A uri seen for the first time gets a null value here. The is_array test then forces a build
    // even if the workspace reports the findings as unchanged, as it does for a new document
    // without findings.
    json &last = published_[uri];
    if (!unchanged || !last.is_array()) {
        last = json::array();
        for (const Finding &finding : findings) last.push_back(diagnostic(uri, finding));
    }
    // The array is moved into the message and, after sending, moved back. In between, last holds
    // no diagnostics, so nothing may read published_ for this uri during the send.
    json message = {{"jsonrpc", "2.0"},
                    {"method", "textDocument/publishDiagnostics"},
                    {"params", {{"uri", uri}, {"version", version}, {"diagnostics", std::move(last)}}}};
    send(message);
    last = std::move(message["params"]["diagnostics"]);  // kept, not copied, for the next version
}

// Queries.

LspServer::json LspServer::definition(const json &params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    // Starting from an array makes the answer [] rather than null when nothing is found.
    json result = json::array();
    for (const Location &l : workspace_.definition(uri, place(uri, params.at("position"))))
        result.push_back(location(l));
    return result;
}

LspServer::json LspServer::references(const json &params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    // The declarations are left out unless the client asks for them, so a missing context or flag
    // counts as false.
    bool with_declaration = false;
    if (const auto context = params.find("context"); context != params.end() && context->is_object())
        with_declaration = context->value("includeDeclaration", false);
    json result = json::array();
    for (const Location &l : workspace_.references(uri, place(uri, params.at("position")), with_declaration))
        result.push_back(location(l));
    return result;
}

LspServer::json LspServer::completion(const json &params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const std::optional<Completion> found = workspace_.completion(uri, place(uri, params.at("position")));
    json items = json::array();
    // No completion at this place is answered with null. A list with no items is a different
    // answer: the place is inside a link's quotes but no name fits.
    if (!found) return nullptr;
    // Every item replaces the same span, so it is converted once. It covers the target's text and
    // not just the part before the cursor, so accepting a name leaves no rest of the old one
    // behind.
    const json replaced = range(uri, found->replaced);
    for (const std::string &name : found->names) {
        const bool exit = name == "exit";
        items.push_back({{"label", name},
                         {"kind", exit ? kCompletionKeyword : kCompletionReference},
                         {"textEdit", {{"range", replaced}, {"newText", name}}}});
    }
    return {{"isIncomplete", found->incomplete}, {"items", std::move(items)}};
}

LspServer::json LspServer::document_symbol(const json &params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    json result = json::array();
    for (const Symbol &symbol : workspace_.symbols(uri))
        result.push_back({{"name", symbol.name.empty() ? "\"\"" : symbol.name},  // clients refuse empty names
                          {"kind", kSymbolNamespace},
                          {"range", range(uri, symbol.whole)},
                          {"selectionRange", range(uri, symbol.name_span)}});
    return result;
}

LspServer::json LspServer::rename(const json &params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const std::string new_name = params.at("newName").get<std::string>();
    const RenameResult result = workspace_.rename(uri, place(uri, params.at("position")), new_name);
    // The workspace returns either the spans to edit or a text saying why not. The text becomes
    // the message of a kRequestFailed error, which the client can show to the user.
    if (const auto *why = std::get_if<std::string>(&result)) throw Refusal{kRequestFailed, *why};
    json edits = json::array();
    // The spans refer to the text as it is now, and the document is not changed here. The edits
    // reach the workspace later, as a didChange from the client.
    for (const Span &span : std::get<std::vector<Span>>(result))
        edits.push_back({{"range", range(uri, span)}, {"newText", new_name}});
    return {{"changes", {{uri, std::move(edits)}}}};
}

LspServer::json LspServer::code_action(const json &params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const json &asked = params.at("range");
    json result = json::array();
    if (const auto context = params.find("context"); context != params.end()) {
        // A client may limit the kinds it wants. "quickfix" and kinds that begin with it let the
        // search go on, while ["refactor"] or an empty list gives an empty answer. Without the
        // filter all fixes are offered.
        if (const auto only = context->find("only"); only != context->end() && only->is_array()) {
            bool quickfix = false;
            for (const json &kind : *only)
                quickfix = quickfix || (kind.is_string() &&
                                        std::string_view(kind.get_ref<const std::string &>()).starts_with("quickfix"));
            if (!quickfix) return result;
        }
    }
    // Only the lines of the two places are used below, so a fix is offered wherever on its line
    // the cursor stands.
    const Place first = place(uri, asked.at("start"));
    const Place last = place(uri, asked.at("end"));
    for (const CodeAction &action : workspace_.code_actions(uri, first.line, last.line))
        result.push_back(
            {{"title", action.title},
             {"kind", "quickfix"},
             {"diagnostics", {diagnostic(uri, action.finding)}},
             {"isPreferred", true},
             {"edit", {{"changes", {{uri, {{{"range", range(uri, action.span)}, {"newText", action.new_text}}}}}}}}});
    return result;
}

// Conversions.

Place LspServer::place(const std::string &uri, const json &position) const {
    const Position at{position.at("line").get<std::int64_t>(), position.at("character").get<std::int64_t>()};
    const std::string *text = workspace_.text(uri);
    // A document that is not open, or a negative line, gives a default place instead of an error.
    // This test must come before lines() is dereferenced, which is null for the same unknown uri.
    if (!text || at.line < 0) return {};
    const LineMap &lines = *workspace_.lines(uri);
    const auto line = static_cast<std::size_t>(at.line);
    if (line >= lines.lines()) return {lines.lines(), 0};
    return {line, bytes_of(lines.line(*text, line), at.character, encoding_)};
}

LspServer::json LspServer::range(const std::string &uri, const Span &span) const {
    const std::string *text = workspace_.text(uri);
    const LineMap *lines = workspace_.lines(uri);
    const auto position = [&](const Place &p) {
        // Columns are bytes inside the workspace, so the line's text is needed to count them in
        // the client's encoding. After a leading "é" the byte column is 2, but the UTF-16 one is
        // 1. For an unknown document lines is null too and is not touched.
        const std::string_view line = text ? lines->line(*text, p.line) : std::string_view{};
        return json{{"line", p.line}, {"character", column_of(line, p.column, encoding_)}};
    };
    return {{"start", position(span.start)}, {"end", position(span.end)}};
}

LspServer::json LspServer::location(const Location &l) const {
    return {{"uri", l.uri}, {"range", range(l.uri, l.span)}};
}

LspServer::json LspServer::diagnostic(const std::string &uri, const Finding &finding) const {
    json out = {{"range", range(uri, finding.span)},
                {"severity", finding.error ? 1 : 2},
                {"code", finding.rule},
                {"source", "zal"},
                {"message", finding.message}};
    for (const auto &[span, message] : finding.related)
        out["relatedInformation"].push_back({{"location", location({uri, span})}, {"message", message}});
    return out;
}

}  // namespace zal::lsp
