// The open conversation scripts of an editor and what can be asked of them:
// each document's text, version and index, the checker's findings after
// every change (the checker's document keeps them up to date), and the queries of an editor (definition, references,
// completion, outline, rename, fixes). Knows nothing of the protocol's wire.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "text_edit.h"

namespace zal::lsp {

// A place in a document: a line from 0 and a byte column in it.
struct Place {
    std::size_t line = 0;
    std::size_t column = 0;
    auto operator<=>(const Place &) const = default;
};

// Bytes of a document from start up to end (not included).
struct Span {
    Place start;
    Place end;
    bool operator==(const Span &) const = default;
};

struct Location {
    std::string uri;
    Span span;
};

// One finding of the checker on a document.
struct Finding {
    std::string rule;                                   // the rule's id, such as "link-unknown"
    bool error = true;                                  // else a warning
    Span span;                                          // the tag or the name it is about
    std::string message;                                // with the suggestion, if any
    std::vector<std::pair<Span, std::string>> related;  // other places it names ("first declared here")
    std::vector<std::pair<Span, std::string>> fixes;    // replacements that mend it, best first
    bool operator==(const Finding &) const = default;
};

// A page of a document's outline.
struct Symbol {
    std::string name;
    Span whole;  // from the declaration to its [endpage], or to the line before the next declaration
    Span name_span;
};

struct Completion {
    Span replaced;                   // the target typed so far, to its closing quote
    std::vector<std::string> names;  // declared page names it leads to, then "exit"
    bool incomplete = false;         // more names match than are listed
};

struct CodeAction {
    std::string title;  // "change to 'shop'"
    Finding finding;    // the finding it mends
    Span span;
    std::string new_text;
};

// A rename's edits, or why it is refused.
using RenameResult = std::variant<std::vector<Span>, std::string>;

class ScriptWorkspace {
public:
    // Called with the findings of every version of a document that is
    // handed over; unchanged: the same findings, at the same places, as the
    // last ones handed over for it (only the version is new).
    using OnFindings = std::function<void(const std::string &uri, std::int64_t version,
                                          const std::vector<Finding> &findings, bool unchanged)>;

    explicit ScriptWorkspace(OnFindings on_findings);
    ~ScriptWorkspace();

    // Opening checks the document at once.
    void open(const std::string &uri, std::int64_t version, std::string text);
    // Applies the edits, each re-checked as far as it can change findings
    // (a whole new text is checked once, at the next flush); the next flush
    // hands over the findings for the new version even when they are the
    // same (a client places them again on the new text). False when the
    // document is not open.
    bool change(const std::string &uri, std::int64_t version, const std::vector<TextEdit> &edits, Encoding encoding);
    void close(const std::string &uri);
    // Checks every document changed since its last check and hands over its
    // findings: after a burst of changes, once, for the latest version.
    void flush();

    // The text of an open document, or none.
    const std::string *text(const std::string &uri) const;
    const LineMap *lines(const std::string &uri) const;

    // The declarations of the pages the link target at `at` leads to.
    std::vector<Location> definition(const std::string &uri, Place at) const;
    // The links that reach the page named at `at` (its declaration, or a
    // link to it), and the declaration itself when asked.
    std::vector<Location> references(const std::string &uri, Place at, bool with_declaration) const;
    // Inside a link's quotes: the names that the target typed so far begins.
    std::optional<Completion> completion(const std::string &uri, Place at) const;
    std::vector<Symbol> symbols(const std::string &uri) const;
    // Renames the page named at `at`: its declaration and every link that
    // names it whole. Refused, naming the link, when a link would then reach
    // other pages than before (one that reaches it by a leading part of its
    // name, say), or when the renamed text would not give the same findings.
    RenameResult rename(const std::string &uri, Place at, const std::string &new_name) const;
    // Fixes of the findings that touch the lines from first to last.
    std::vector<CodeAction> code_actions(const std::string &uri, std::size_t first, std::size_t last) const;

    // Most names a completion lists; clients ask again as the writer types.
    static constexpr std::size_t max_completions = 1000;

private:
    struct Document;
    const Document *find(const std::string &uri) const;
    void publish(const std::string &uri, Document &document);

    OnFindings on_findings_;
    std::map<std::string, std::unique_ptr<Document>> documents_;
};

}  // namespace zal::lsp
