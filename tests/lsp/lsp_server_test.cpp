// The server through its in-memory transport: the lifecycle and its errors,
// malformed input, diagnostics as the text changes, and each query.
#include <gtest/gtest.h>

#include "session.h"

namespace {

using namespace lsp_test;

// Plays whole client sessions against the server and checks its replies, notifications and exit
// status, gathered in a Replies. session adds the opening and closing of the lifecycle around the
// messages it is given, run sends a list just as it stands, and run_raw takes framed bytes so that
// broken input can be sent too. Many tests open kScript, and their expected ranges depend on its
// exact lines and columns. One rename test calls ScriptWorkspace directly, without a server.
TEST(Lifecycle, AdvertisesExactlyItsCapabilitiesAndEndsCleanly) {
    const Replies r = session({});
    const json caps = r.answer(0)["result"]["capabilities"];
    std::vector<std::string> keys;
    for (const auto &[key, value] : caps.items()) keys.push_back(key);
    // The JSON object keeps its keys sorted, so the list is in alphabetical order. A capability
    // added to the server must be added here too.
    EXPECT_EQ(keys, (std::vector<std::string>{"codeActionProvider", "completionProvider", "definitionProvider",
                                              "documentSymbolProvider", "positionEncoding", "referencesProvider",
                                              "renameProvider", "textDocumentSync"}));
    EXPECT_EQ(caps["positionEncoding"], "utf-16");
    // In the protocol 2 means incremental changes: the client sends edited ranges, not the full
    // text each time.
    EXPECT_EQ(caps["textDocumentSync"]["change"], 2);
    // session sends its shutdown under the id 9999, and the protocol gives shutdown a null result.
    EXPECT_EQ(r.answer(9999)["result"], nullptr);
    EXPECT_EQ(r.status, 0);
    // Just the answers to initialize and shutdown: with no document open the server must send
    // nothing of its own accord.
    EXPECT_EQ(r.messages.size(), 2u);
}

TEST(Lifecycle, TakesUtf8PositionsWhenTheClientOffersThem) {
    // UTF-8 is chosen even though the client lists UTF-16 first.
    const Replies r = session({}, {{"general", {{"positionEncodings", {"utf-16", "utf-8"}}}}});
    EXPECT_EQ(r.answer(0)["result"]["capabilities"]["positionEncoding"], "utf-8");
}

TEST(Lifecycle, ErrorsOfOrderAndUnknownMethods) {
    const Replies r = run({
        request(1, "textDocument/definition", at(0, 0)),  // before initialize
        notice("textDocument/didOpen", {}),               // dropped before initialize
        request(2, "initialize"), request(3, "initialize"), request(4, "workspace/symbol"),
        notice("workspace/didChangeConfiguration"),                               // unknown notifications are ignored
        request(5, "shutdown"), request(6, "textDocument/definition", at(0, 0)),  // after shutdown
        notice("exit"), request(7, "shutdown"),                                   // never read
    });
    // The protocol's codes: -32002 for a request before initialize, -32600 for an invalid one such
    // as a second initialize or a query after shutdown, and -32601 for an unknown method.
    EXPECT_EQ(r.answer(1)["error"]["code"], -32002);
    EXPECT_TRUE(r.answer(2).contains("result"));
    EXPECT_EQ(r.answer(3)["error"]["code"], -32600);
    EXPECT_EQ(r.answer(4)["error"]["code"], -32601);
    EXPECT_EQ(r.answer(6)["error"]["code"], -32600);
    EXPECT_EQ(r.answer(7), nullptr);
    // One answer for each of the requests 1 to 6. The early didOpen and the unknown notification
    // bring no message, and request 7 comes after exit.
    EXPECT_EQ(r.messages.size(), 6u);
    EXPECT_EQ(r.status, 0);
}

TEST(Lifecycle, ExitWithoutShutdownOrTheEndOfInputGiveStatus1) {
    // A status of 0 needs a shutdown before the exit, and neither of these sessions sends one.
    EXPECT_EQ(run({request(1, "initialize"), notice("exit")}).status, 1);
    EXPECT_EQ(run({request(1, "initialize")}).status, 1);
}

TEST(Malformed, AnsweredOrSkippedAndTheSessionGoesOn) {
    // Framed by hand, since a list of JSON values could not hold text that is cut short or not
    // UTF-8.
    std::string input = zal::lsp::frame(request(1, "initialize").dump());
    input += zal::lsp::frame("{\"jsonrpc\": \"2.0\", \"id\": 2, \"method\": ");  // cut JSON
    input += zal::lsp::frame("[1, 2]");                                          // a batch
    input += zal::lsp::frame("\"\xFF\xFE\"");                                    // not UTF-8
    input += "Content-Length: nine\r\n\r\n";                                     // a bad header
    input += zal::lsp::frame(json{{"jsonrpc", "2.0"}, {"id", {{"x", 1}}}, {"method", "shutdown"}}.dump());
    input += zal::lsp::frame(json{{"jsonrpc", "2.0"}, {"id", 3}}.dump());                 // no method
    input += zal::lsp::frame(json{{"jsonrpc", "2.0"}, {"id", 8}, {"result", 1}}.dump());  // a response: dropped
    input += zal::lsp::frame(request(4, "textDocument/definition", {{"position", 5}}).dump());
    input += zal::lsp::frame(request(5, "textDocument/rename", at(0, 0)).dump());  // no newName
    input += zal::lsp::frame(notice("textDocument/didChange", {{"textDocument", 7}}).dump());
    input += zal::lsp::frame(request(6, "shutdown").dump());
    const Replies r = run_raw(input);
    std::vector<int> codes;
    // Collected from all messages in order, because an error for input without a usable id cannot
    // be looked up by its id.
    for (const json &m : r.messages)
        if (m.contains("error")) codes.push_back(m["error"]["code"]);
    // -32700 is JSON that cannot be parsed, -32600 a message that is no valid request and -32602
    // bad parameters. The didChange with a bad document is a notification, so it gets no answer
    // however wrong it is.
    EXPECT_EQ(codes, (std::vector<int>{-32700, -32600, -32700, -32600, -32600, -32602, -32602}));
    EXPECT_EQ(r.answer(3)["error"]["code"], -32600);
    EXPECT_EQ(r.answer(6)["result"], nullptr);
}

// "é" before the tag: UTF-16 columns differ from bytes.
const std::string kScript = "[page=\"start\"]\n"          // 0
                            "\xC3\xA9 [goto=\"shpo\"]\n"  // 1: unknown, "did you mean 'shop'"
                            "[goto=\"Sh\"]\n"             // 2: leading part of shop and shore
                            "[endpage]\n"                 // 3
                            "[page=\"shop\"]\n"           // 4
                            "[goto=\"exit\"]\n"           // 5
                            "[endpage]\n"                 // 6
                            "[page=\"shore\"]\n"          // 7
                            "[linkto=\"SHOP\"]\n"         // 8
                            "[endpage]\n";                // 9

TEST(Diagnostics, PublishedOnOpenAndChangeWithCodesAndSuggestionsClearedOnClose) {
    // Columns 9 to 13 hold "shpo" in UTF-16 units: one for the é, one for the space and seven for
    // the opening of the tag come before it.
    const json fix = {{"range", range(1, 9, 1, 13)}, {"text", "shop"}};
    const Replies r = session({
        open_doc(kScript),
        notice("textDocument/didChange",
               {{"textDocument", {{"uri", kUri}, {"version", 2}}}, {"contentChanges", {fix}}}),
        // Text outside any tag: the same findings, sent for the new version.
        notice("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", 3}}},
                                          {"contentChanges", {{{"range", range(3, 9, 3, 9)}, {"text", " bye"}}}}}),
        notice("textDocument/didChange",
               {{"textDocument", {{"uri", kUri}, {"version", 4}}}, {"contentChanges", {{{"text", "no pages"}}}}}),
        notice("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}}),
    });
    const std::vector<json> sets = r.notices("textDocument/publishDiagnostics");
    // One set for the open, one for each of the three changes and one for the close.
    ASSERT_EQ(sets.size(), 5u);
    EXPECT_EQ(sets[0]["version"], 1);
    // The unknown link is expected first in its set; the ambiguous one may stand anywhere, hence
    // the search below.
    const json &unknown = sets[0]["diagnostics"][0];
    EXPECT_EQ(unknown["code"], "link-unknown");
    EXPECT_EQ(unknown["source"], "zal");
    EXPECT_EQ(unknown["severity"], 1);
    EXPECT_NE(unknown["message"].get<std::string>().find("did you mean 'shop'"), std::string::npos) << unknown;
    EXPECT_EQ(unknown["range"]["start"]["line"], 1);
    bool ambiguous = false;
    for (const json &d : sets[0]["diagnostics"]) ambiguous = ambiguous || d["code"] == "link-ambiguous";
    EXPECT_TRUE(ambiguous) << sets[0];

    EXPECT_EQ(sets[1]["version"], 2);
    for (const json &d : sets[1]["diagnostics"]) EXPECT_NE(d["code"], "link-unknown");
    EXPECT_EQ(sets[2]["version"], 3);
    EXPECT_EQ(sets[2]["diagnostics"], sets[1]["diagnostics"]);
    EXPECT_EQ(sets[3]["version"], 4);
    // A change without a range replaces the whole text, and "no pages" has no links to find fault
    // with.
    EXPECT_TRUE(sets[3]["diagnostics"].empty());
    // The set sent on closing is empty, so that the client drops what it shows, and names no
    // version since the document is no longer open.
    EXPECT_FALSE(sets[4].contains("version"));
    EXPECT_TRUE(sets[4]["diagnostics"].empty());
}

TEST(Diagnostics, ABurstOfChangesIsCheckedOnceForTheLatestVersion) {
    // The same range serves for each edit because "shpo" and "shop" are both four characters long.
    const auto edit = [](int version, const std::string &target) {
        return notice("textDocument/didChange",
                      {{"textDocument", {{"uri", kUri}, {"version", version}}},
                       {"contentChanges", {{{"range", range(1, 9, 1, 13)}, {"text", target}}}}});
    };
    // Sent through run, the three changes count as one burst, while the tests that use session
    // expect a set for each change. The codeAction at the end needs the latest text, so the
    // waiting check must be done before it is answered.
    const Replies r =
        run({request(0, "initialize"), notice("initialized"), open_doc(kScript), edit(2, "shop"), edit(3, "shpo"),
             edit(4, "shop"),
             request(1, "textDocument/codeAction", {{"textDocument", {{"uri", kUri}}}, {"range", range(1, 0, 1, 0)}})});
    const std::vector<json> sets = r.notices("textDocument/publishDiagnostics");
    // The open gets its own set, and versions 2 and 3 get none because version 4 replaces them
    // before they are checked.
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]["version"], 1);
    EXPECT_EQ(sets[1]["version"], 4);
    for (const json &d : sets[1]["diagnostics"]) EXPECT_NE(d["code"], "link-unknown");
    EXPECT_TRUE(r.answer(1)["result"].empty());  // the fix is made: nothing left to offer
}

TEST(Diagnostics, ProseEditsNeedNoCheckTheirLineEndsMoveFindingsTagsAreChecked) {
    // The range starts and ends at the same place, so each edit inserts text and removes nothing.
    const auto edit = [](int version, int line, int character, const std::string &text) {
        return notice("textDocument/didChange",
                      {{"textDocument", {{"uri", kUri}, {"version", version}}},
                       {"contentChanges", {{{"range", range(line, character, line, character)}, {"text", text}}}}});
    };
    const Replies r = session({
        open_doc("[page=\"a\"]\nHello.\n[goto=\"zz\"]\n[goto=\"a\"]\n[endpage]\n"),
        edit(2, 1, 5, " there"),                                               // prose: the same findings again
        request(1, "textDocument/definition", at(3, 8)), edit(3, 1, 2, "\n"),  // the finding moves a line down
        edit(4, 1, 0, "[goto=\"qq\"] "),                                       // a tag typed into prose
    });
    const std::vector<json> sets = r.notices("textDocument/publishDiagnostics");
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[0]["version"], 1);
    EXPECT_EQ(sets[1]["version"], 2);
    EXPECT_EQ(sets[1]["diagnostics"], sets[0]["diagnostics"]);
    EXPECT_EQ(sets[2]["version"], 3);
    EXPECT_EQ(sets[2]["diagnostics"][0]["range"]["start"]["line"], 3);
    EXPECT_EQ(sets[3]["version"], 4);
    // The new tag adds an unknown target "qq" to the "zz" already reported. If it were taken for
    // prose, only one finding would be sent.
    EXPECT_EQ(sets[3]["diagnostics"].size(), 2u);
    EXPECT_EQ(r.answer(1)["result"][0]["range"], range(0, 7, 0, 8));
}

// A client such as eglot places diagnostics on the text of the version they
// name and leaves the old ones where they stood until it gets new ones: each
// edit, one after another as typed, gets the diagnostics of its version,
// those a fresh open of the edited text gives, over the raw wire.
TEST(Diagnostics, EveryVersionGetsItsOwnDiagnosticsOverTheWire) {
    const std::string script = "[page=\"start\"]\nThe keeper nods.\n[goto=\"shpo\"] Buy.\n[goto=\"Sh\"]\n[endpage]\n"
                               "[page=\"shop\"]\n[endpage]\n[page=\"shore\"]\n[goto=\"exit\"]\n[endpage]\n";
    struct Typed {
        const char *what;
        int line, character;
        std::string text;
    };
    const Typed edits[] = {
        {"prose", 1, 0, "Old "},              // moves what follows in the buffer only
        {"after a link", 2, 18, " Old"},      // the link's target stays, so do the findings
        {"before a link", 2, 0, "Old "},      // the findings of the line move right
        {"a line end in prose", 1, 3, "\n"},  // those after it move down
        {"prose again", 2, 0, "Old "},
    };
    std::vector<json> messages{open_doc(script)};
    std::string text = script;
    std::vector<std::string> texts;  // after each edit
    // The open is version 1, so the first edit, at index 0, makes version 2.
    for (int v = 0; v < static_cast<int>(std::size(edits)); ++v) {
        const Typed &e = edits[v];
        const zal::lsp::TextEdit typed{zal::lsp::Range{{e.line, e.character}, {e.line, e.character}}, e.text};
        messages.push_back(notice(
            "textDocument/didChange",
            {{"textDocument", {{"uri", kUri}, {"version", v + 2}}},
             {"contentChanges", {{{"range", range(e.line, e.character, e.line, e.character)}, {"text", e.text}}}}}));
        // The same edit is applied to a copy kept here, which gives the text the server should now
        // hold.
        zal::lsp::apply_edits(text, {typed}, zal::lsp::Encoding::utf16);
        texts.push_back(text);
    }
    const std::vector<json> sets = session(messages).notices("textDocument/publishDiagnostics");
    // The first set belongs to the open, so set v answers edit v - 1.
    ASSERT_EQ(sets.size(), std::size(edits) + 1);
    for (std::size_t v = 1; v < sets.size(); ++v) {
        const Typed &e = edits[v - 1];
        EXPECT_EQ(sets[v]["version"], v + 1) << e.what;
        // A second session opens the edited text from scratch. Only the diagnostics are compared,
        // because its version is that of a first open.
        const json fresh = session({open_doc(texts[v - 1])}).notices("textDocument/publishDiagnostics").at(0);
        EXPECT_EQ(sets[v]["diagnostics"], fresh["diagnostics"]) << e.what;
    }
    // Typed before the link, "Old " moved its finding four characters right.
    EXPECT_EQ(sets[3]["diagnostics"][0]["range"], range(2, 11, 2, 15));
    EXPECT_EQ(sets[4]["diagnostics"][0]["range"], range(3, 11, 3, 15));
}

TEST(Diagnostics, RangesCountUtf16UnitsOrBytes) {
    // The unknown target "shpo" after "é ": bytes 10 to 14, units 9 to 13.
    for (const auto &[caps, begin] :
         {std::pair{json::object(), 9}, std::pair{json{{"general", {{"positionEncodings", {"utf-8"}}}}}, 10}}) {
        // Empty capabilities leave the server with UTF-16, its default; the other pair offers only
        // UTF-8.
        const Replies r = session({open_doc(kScript)}, caps);
        const json d = r.notices("textDocument/publishDiagnostics").at(0)["diagnostics"][0];
        EXPECT_EQ(d["code"], "link-unknown");
        const json start = d["range"]["start"];
        const json end = d["range"]["end"];
        // The finding covers the target or the whole tag: either way it ends
        // at or after the target's end and starts at or before its start.
        EXPECT_LE(start["character"].get<int>(), begin) << d;
        // "shpo" is plain ASCII, so it is four long in both encodings and only its start differs.
        EXPECT_GE(end["character"].get<int>(), begin + 4) << d;
    }
}

TEST(Queries, DefinitionReferencesCompletionSymbols) {
    const Replies r = session({
        open_doc(kScript),
        request(1, "textDocument/definition", at(2, 8)),  // "Sh": both pages
        request(2, "textDocument/definition", at(5, 8)),  // "exit": none
        request(3, "textDocument/references", at(4, 8)),  // shop: reached by Sh and SHOP
        request(4, "textDocument/completion", at(2, 8)),  // after "S"
        request(5, "textDocument/completion", at(2, 2)),  // on the tag: nothing
        request(6, "textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}}),
        request(7, "textDocument/references",
                {{"textDocument", {{"uri", kUri}}},
                 {"position", {{"line", 8}, {"character", 11}}},
                 {"context", {{"includeDeclaration", true}}}}),
    });
    const json defs = r.answer(1)["result"];
    // "Sh" is the leading part of two names, whatever the case of the letters, and both pages are
    // given in the order of their declaration.
    ASSERT_EQ(defs.size(), 2u);
    // The range covers the name alone, without its quotes: the opening [page=" takes columns 0 to
    // 6.
    EXPECT_EQ(defs[0]["range"], range(4, 7, 4, 11));
    EXPECT_EQ(defs[1]["range"], range(7, 7, 7, 12));
    EXPECT_TRUE(r.answer(2)["result"].empty());

    const json refs = r.answer(3)["result"];
    // The link "Sh" counts as a reference although it also reaches shore, but the misspelt "shpo"
    // does not.
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0]["range"], range(2, 7, 2, 9));
    EXPECT_EQ(refs[1]["range"], range(8, 9, 8, 13));
    EXPECT_EQ(r.answer(7)["result"].size(), 3u);  // the declaration and the two links

    const json items = r.answer(4)["result"]["items"];
    std::vector<std::string> labels;
    for (const json &item : items) labels.push_back(item["label"]);
    // Only the "S" before the cursor is matched, so "start" is offered although the link reads
    // "Sh". The labels are sorted, not in page order.
    EXPECT_EQ(labels, (std::vector<std::string>{"shop", "shore", "start"}));
    // The edit replaces the whole of "Sh", past the cursor too; otherwise choosing "shop" would
    // leave a stray "h" behind it.
    EXPECT_EQ(items[0]["textEdit"]["range"], range(2, 7, 2, 9));
    EXPECT_EQ(r.answer(5)["result"], nullptr);

    const json symbols = r.answer(6)["result"];
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_EQ(symbols[0]["name"], "start");
    // A page reaches from its opening tag to the end of its [endpage], which is nine characters
    // long.
    EXPECT_EQ(symbols[0]["range"], range(0, 0, 3, 9));
    EXPECT_EQ(symbols[0]["selectionRange"], range(0, 7, 0, 12));
    EXPECT_EQ(symbols[2]["range"], range(7, 0, 9, 9));
}

TEST(Queries, CompletionOfAnUnclosedLinkAndOfExit) {
    const Replies r = session({
        open_doc("[page=\"start\"]\n[goto=\"e\n[endpage]\n[page=\"end\"]\n[goto=\"exit\"]\n[endpage]\n"),
        request(1, "textDocument/completion", at(1, 8)),
    });
    const json items = r.answer(1)["result"]["items"];
    std::vector<std::string> labels;
    for (const json &item : items) labels.push_back(item["label"]);
    // "exit" is offered although no page declares it, and "start" is left out because it does not
    // begin with "e".
    EXPECT_EQ(labels, (std::vector<std::string>{"end", "exit"}));
}

TEST(Rename, RenamesTheDeclarationAndWholeNameLinksOrRefuses) {
    const std::string script = "[page=\"start\"]\n[goto=\"shop\"]\n[endpage]\n"
                               "[page=\"shop\"]\n[goto=\"START\"]\n[endpage]\n";
    const auto rename_at = [](int id, int line, int character, const std::string &name) {
        json p = at(line, character);
        p["newName"] = name;
        return request(id, "textDocument/rename", p);
    };
    // The script is opened twice: request 1 sees the one with the page "side", and the second open
    // replaces it for all later requests. A rename only returns edits, so each later request still
    // finds the page called "start".
    const Replies r = session({
        open_doc(script + "[page=\"side\"]\n[goto=\"s\"]\n[endpage]\n"),             // "s" reaches every page
        rename_at(1, 0, 9, "begin"), open_doc(script), rename_at(2, 4, 9, "begin"),  // from a link
        rename_at(3, 0, 9, "shop"),                                                  // a name declared already
        rename_at(4, 0, 9, "a\"b"),                                                  // a quote
        rename_at(5, 0, 9, "sh"),     // "sh" leads "shop" too, but as a whole name reaches its own page
        rename_at(7, 0, 9, "shopx"),  // and "shop" still reaches shop alone
        rename_at(6, 2, 3, "x"),      // nothing named there
    });
    // "s" leads start, shop and side. With start renamed to "begin" it would reach only two of
    // them, so the rename is refused with -32803, the protocol's code for a request that failed.
    EXPECT_EQ(r.answer(1)["error"]["code"], -32803);
    const json edits = r.answer(2)["result"]["changes"][kUri];
    ASSERT_EQ(edits.size(), 2u) << r.answer(2);
    EXPECT_EQ(edits[0]["range"], range(0, 7, 0, 12));
    EXPECT_EQ(edits[1]["range"], range(4, 7, 4, 12));
    EXPECT_EQ(edits[1]["newText"], "begin");
    for (int id : {5, 7}) EXPECT_EQ(r.answer(id)["result"]["changes"][kUri].size(), 2u) << r.answer(id);
    for (int id : {3, 4, 6}) EXPECT_EQ(r.answer(id)["error"]["code"], -32803) << r.answer(id);
}

// A page whose name leads another's: renamed when every link (and
// random_page) reaches the same pages afterwards, refused naming the first
// that would not.
TEST(Rename, APageBesideOneItsNameLeads) {
    const std::string inn = "[page=\"inn\"]\n[goto=\"inn_room\"] A room.\n[goto=\"exit\"]\n[endpage]\n"
                            "[page=\"inn_room\"]\n[goto=\"INN\"] Back down.\n[endpage]\n";
    struct Case {
        const char *what;
        std::string script;
        zal::lsp::Place at;
        std::string name;
        std::vector<std::size_t> lines;  // of the edits, or
        // Empty when the rename should succeed; otherwise the text is compared word for word.
        std::string refused;             // the refusal
    };
    // A link equal to a whole name reaches that page alone, so "INN" means inn although it leads
    // inn_room too. A link such as "in" equals no name and reaches every page it leads; the rename
    // is refused if that set would change, by losing a page or by gaining one.
    const Case cases[] = {
        {"inn, links by whole names", inn, {0, 8}, "tavern", {0, 5}, ""},
        {"inn_room", inn, {4, 8}, "suite", {1, 4}, ""},
        {"inn from a link to it", inn, {5, 8}, "Tavern", {0, 5}, ""},
        {"inn to a leading part of inn_room", inn, {0, 8}, "inn_r", {0, 5}, ""},
        {"inn_room to a name inn does not lead", inn, {4, 8}, "room", {1, 4}, ""},
        {"a link reaches both by a leading part",
         inn + "[page=\"hall\"]\n[goto=\"in\"]\n[endpage]\n",
         {0, 8},
         "tavern",
         {},
         "the link 'in' at line 9 would then reach other pages"},
        {"a link would reach nothing",
         inn + "[page=\"hall\"]\n[goto=\"inn_\"]\n[endpage]\n",
         {4, 8},
         "suite",
         {},
         "the link 'inn_' at line 9 would then reach other pages"},
        {"a link that led nowhere would reach it",
         inn + "[page=\"hall\"]\n[goto=\"tav\"]\n[endpage]\n",
         {0, 8},
         "tavern",
         {},
         "the link 'tav' at line 9 would then reach other pages"},
        {"random_page reaches both",
         inn + "[page=\"hall\"]\nrandom_page=\"inn\"\n[endpage]\n",
         {0, 8},
         "tavern",
         {},
         "random_page 'inn' at line 9 would then reach other pages"},
        {"a name declared already", inn, {0, 8}, "INN_ROOM", {}, "a page 'inn_room' is declared already"},
    };
    for (const Case &c : cases) {
        // A new workspace for each case, so no script is left over from the one before. Its
        // callback does nothing because only the result of rename is checked.
        zal::lsp::ScriptWorkspace workspace([](const std::string &, std::int64_t, const auto &, bool) {});
        workspace.open(kUri, 1, c.script);
        // The result holds either the edits or the text of the refusal, never both.
        const zal::lsp::RenameResult result = workspace.rename(kUri, c.at, c.name);
        if (c.refused.empty()) {
            const auto *edits = std::get_if<std::vector<zal::lsp::Span>>(&result);
            ASSERT_TRUE(edits) << c.what << ": " << std::get<std::string>(result);
            std::vector<std::size_t> lines;
            for (const zal::lsp::Span &span : *edits) lines.push_back(span.start.line);
            EXPECT_EQ(lines, c.lines) << c.what;
        } else {
            // If edits came back where a refusal was expected, "renamed" takes the place of the
            // missing text, so the check fails with a readable message instead of throwing.
            EXPECT_EQ(std::get_if<std::string>(&result) ? std::get<std::string>(result) : "renamed", c.refused)
                << c.what;
        }
    }
}

TEST(CodeAction, OffersTheSuggestionAsAQuickFix) {
    // The range is a single point at column 0, ahead of the link's target at columns 9 to 13, and
    // the fix must still be offered. The client passes no diagnostics, so the server has to use
    // its own findings.
    json params = {
        {"textDocument", {{"uri", kUri}}}, {"range", range(1, 0, 1, 0)}, {"context", {{"diagnostics", json::array()}}}};
    json other = params;
    // The client now asks for refactorings only, and a quick fix is not one, so the second answer
    // must be empty.
    other["context"]["only"] = {"refactor"};
    const Replies r = session({open_doc(kScript), request(1, "textDocument/codeAction", params),
                               request(2, "textDocument/codeAction", other)});
    const json actions = r.answer(1)["result"];
    ASSERT_GE(actions.size(), 1u);
    EXPECT_EQ(actions[0]["title"], "change to 'shop'");
    EXPECT_EQ(actions[0]["kind"], "quickfix");
    EXPECT_EQ(actions[0]["diagnostics"][0]["code"], "link-unknown");
    // The edit replaces just the misspelt target and leaves the tag and its quotes as they are.
    const json edit = actions[0]["edit"]["changes"][kUri][0];
    EXPECT_EQ(edit["newText"], "shop");
    EXPECT_EQ(edit["range"], range(1, 9, 1, 13));
    EXPECT_TRUE(r.answer(2)["result"].empty());
}

}  // namespace
