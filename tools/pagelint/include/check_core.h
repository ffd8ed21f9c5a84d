// The checker core: checks a conversation script and hands what it finds, as
// values, to a sink. Front ends (pagelint's fixed report, zal check, zal lsp)
// only render them. Standard library only; it never prints and never exits,
// and it holds no process-wide state, so files may be checked on several
// threads at once.
#pragma once

#include "name_fold.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pagelint {

// ---- Rules -----------------------------------------------------------------

// The first four are the checker's own errors, those pagelint reports; the
// others are warnings that only zal turns on.
enum class Rule : std::uint8_t {
    page_unclosed,     // a page declaration without a closing quote
    page_no_links,     // "[endpage]" of a page that has no link
    link_unclosed,     // a link tag without a closing quote
    link_unknown,      // a link target that leads no page and not "exit"
    page_duplicate,    // a page name declared again (compared as lookups compare)
    page_unreachable,  // a page, not the first of its file, that no link reaches
    link_ambiguous,    // a target that is only a leading part of two or more names
    tag_case,          // a tag written in another case ("[Page=\"", "[GOTO=\"")
};
inline constexpr std::size_t rule_count = 8;

enum class Severity : std::uint8_t { warning, error };

struct RuleInfo {
    Rule rule;
    std::string_view id;       // "page-unclosed", … as shown to users and in SARIF
    std::string_view summary;  // one line, for SARIF shortDescription and help
    Severity severity;         // by default
    bool legacy;               // one of pagelint's four errors
};

// Every rule, in the order of Rule.
std::span<const RuleInfo> rules();
const RuleInfo &info(Rule rule);
std::optional<Rule> rule_named(std::string_view id);

// Which rules are checked and with what severity.
class RuleSet {
public:
    static RuleSet legacy();    // pagelint: the four errors, no warnings
    static RuleSet standard();  // zal: every rule with its default severity

    bool enabled(Rule rule) const { return on_[index(rule)]; }
    Severity severity(Rule rule) const { return severity_[index(rule)]; }
    void enable(Rule rule, bool on) { on_[index(rule)] = on; }  // -W NAME / -W no-NAME
    void set_severity(Rule rule, Severity severity) { severity_[index(rule)] = severity; }
    void warnings_as_errors();  // --werror

    // Whether link-unknown findings carry "did you mean" suggestions
    // (zal: yes; pagelint prints none, so it need not look for them).
    bool suggest = false;

private:
    static std::size_t index(Rule rule) { return static_cast<std::size_t>(rule); }
    std::array<bool, rule_count> on_{};
    std::array<Severity, rule_count> severity_{};
};

// ---- Findings ----------------------------------------------------------------

// Bytes [begin, end) of a line, counted from the line's first byte.
struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool operator==(const ByteRange &) const = default;
};

// Another place a finding refers to, e.g. the first declaration of a name
// declared again ("first declared here").
struct Related {
    std::int64_t line = 0;
    ByteRange columns;
    std::string message;
    bool operator==(const Related &) const = default;
};

// A replacement the writer may take: `replacement` in place of `columns` of
// `line` (for link-unknown: the nearest declared names, nearest first).
struct Fix {
    std::int64_t line = 0;
    ByteRange columns;
    std::string replacement;
    bool operator==(const Fix &) const = default;
};

struct Finding {
    Rule rule;
    Severity severity;
    std::string_view file;              // the name given to the check; valid during the call
    std::int64_t line = 0;              // from 1
    ByteRange columns;                  // the tag or the name the finding is about
    std::optional<std::string> page;    // the current page as pagelint shows it; none: no page open
    std::optional<std::string> target;  // the link target or the page name, exact bytes
    std::vector<Related> related;
    std::vector<Fix> fixes;
    bool operator==(const Finding &) const = default;
};

// A one-line English message for a finding, without file, line or rule id
// (shared by zal check and zal lsp; pagelint keeps its own texts).
std::string message_of(const Finding &finding);

// ---- The sink ------------------------------------------------------------------

struct ReadFailure {
    enum class Kind : std::uint8_t {
        cannot_open,
        is_directory,
        read_error,
        changed,    // the file changed while it was checked (when changes are detected)
        too_large,  // a stream longer than a front end takes
    } kind;
    int error = 0;  // errno, 0 when none applies
};

enum class Fatal : std::uint8_t {
    page_index_full,  // the page table cannot get the memory it needs
    out_of_memory,    // any other allocation
};

struct FileTotals {
    std::int64_t errors = 0;    // findings of severity error
    std::int64_t warnings = 0;  // findings of severity warning
    std::int64_t lines = 0;
    std::int64_t pages = 0;  // lines that declare a page
};

// Receives the events of checking files, in this order for each file:
// begin_file, then either unreadable, or no_pages, or finding calls closed by
// end_file; fatal may come instead of any event after begin_file and ends the
// whole run (a front end checks no later file). A regular file is read once
// for each of two passes: if the second read fails or finds the file changed,
// unreadable closes the file's findings in place of end_file; the findings
// before it are then of no whole state of the file. Findings come
// in pagelint's order: each page-unclosed of the file, then in line order,
// then the page-unreachable findings in declaration order.
class CheckSink {
public:
    virtual ~CheckSink() = default;
    virtual void begin_file(std::string_view file) = 0;
    virtual void unreadable(const ReadFailure &failure) = 0;
    virtual void no_pages() = 0;
    virtual void finding(const Finding &finding) = 0;
    virtual void end_file(const FileTotals &totals) = 0;
    virtual void fatal(Fatal kind) = 0;
};

// ---- Entry points -------------------------------------------------------------

enum class Outcome : std::uint8_t { checked, no_pages, unreadable, fatal };

// Checks the file at path: a regular file, a pipe, a FIFO, /dev/stdin, any
// input that reads to its end once. path is also the name findings carry.
Outcome check_file(std::string_view path, const RuleSet &rules, CheckSink &sink);

// Checks what descriptor fd reads to its end (standard input for "-"),
// under the given name: a regular file from where fd stands, as check_file
// reads one. The descriptor stays open.
Outcome check_descriptor(int fd, std::string_view name, const RuleSet &rules, CheckSink &sink);

// Checks a script held in memory (an editor's buffer).
Outcome check_text(std::string_view name, std::string_view text, const RuleSet &rules, CheckSink &sink);

// Whether a regular file that changes while it is checked is noticed:
// pagelint takes each pass as it reads it; zal reports the file unreadable
// (changed) when its size or times at the end of a pass are not those it had
// when it was opened, or when its passes read other bytes.
enum class Changes : std::uint8_t { ignored, detected };

// The same checks, file after file, with the buffers and tables of one file
// kept for the next: fresh memory costs page faults, which on scripts of a
// few hundred pages cost as much as the check itself. One per thread.
class Checker {
public:
    explicit Checker(Changes changes = Changes::ignored);
    ~Checker();
    Checker(const Checker &) = delete;
    Checker &operator=(const Checker &) = delete;

    Outcome check_file(std::string_view path, const RuleSet &rules, CheckSink &sink);
    Outcome check_descriptor(int fd, std::string_view name, const RuleSet &rules, CheckSink &sink);
    Outcome check_text(std::string_view name, std::string_view text, const RuleSet &rules, CheckSink &sink);

    struct Buffers;  // the core's own, opaque to front ends

private:
    std::unique_ptr<Buffers> buffers_;
    Changes changes_;
};

// ---- Names as lookups compare them ---------------------------------------------

// Whether a is a leading part of b (or equal to it), ignoring the case of A
// to Z; every other byte must match. An empty a leads every b.
bool leads(std::string_view a, std::string_view b);

// folded(name) and the other folds: name_fold.h.

// The tag that ends a page.
inline constexpr std::string_view endpage_tag = "[endpage]";

// ---- The index of one document, for the language server ------------------------

struct IndexedPage {
    std::string name;                          // as declared, exact bytes
    std::string folded;                        // A to Z folded, as lookups compare
    std::int64_t line = 0;                     // of the declaration
    ByteRange name_columns;                    // the name between its quotes
    std::optional<std::int64_t> endpage_line;  // the first "[endpage]" before the next declaration
};

struct IndexedLink {
    std::string_view tag;  // "[goto=\"", "[linkto=\"", "[nextpage=\"" or "[append=\""
    std::int64_t line = 0;
    ByteRange tag_columns;
    ByteRange target_columns;  // empty at the tag's end when unclosed
    bool closed = false;
    std::string target;  // exact bytes
    bool exit = false;   // the target leads "exit" (accepted without any page)
    // The pages the link reaches as the checker counts reach: none for
    // exit, the page of a whole name, else every page the target leads
    // (is a leading part of, folded). Positions [first, last) of
    // ScriptIndex::sorted.
    std::size_t first = 0;
    std::size_t last = 0;
};

// A closed "random_page=\"" of a line that holds no link: it reaches every
// page its target leads.
struct IndexedRandom {
    std::int64_t line = 0;
    std::string target;     // exact bytes
    std::size_t first = 0;  // as IndexedLink's
    std::size_t last = 0;
};

struct ScriptIndex {
    std::vector<IndexedPage> pages;      // declarations with a closing quote, in file order
    std::vector<IndexedLink> links;      // in file order
    std::vector<IndexedRandom> randoms;  // in file order
    std::vector<std::size_t> sorted;     // indexes of pages by folded name (then file order)

    // The pages a link reaches, as indexes into pages.
    template <class Reaching> std::span<const std::size_t> pages_of(const Reaching &link) const {
        return std::span(sorted).subspan(link.first, link.last - link.first);
    }
};

// Reads the tags of text as the checker does (same tag reader, same folding
// and leading-part rule).
ScriptIndex build_index(std::string_view text);

// ---- One document kept checked while it is edited ------------------------------

// A script held in memory whose findings are kept up to date with its text
// (an editor's buffer). It keeps what a check works out (the tags of each
// line, the page table, the links' answers, how many links reach each page,
// the findings, the index) between edits, so that an edit reads only the
// lines it touches, looks up only their links and walks again only those
// lines to the end of their page; the findings are always those check_text
// gives for the text.
class ScriptDocument {
public:
    // name: the name findings carry.
    ScriptDocument(std::string name, const RuleSet &rules);
    ~ScriptDocument();
    ScriptDocument(const ScriptDocument &) = delete;
    ScriptDocument &operator=(const ScriptDocument &) = delete;

    // Checks text whole, in place of what the document held.
    void check(std::string text);
    // Replaces bytes [begin, end) of the text with replacement (offsets past
    // the end are taken as the end, an end before begin as begin) and
    // re-checks what that can change.
    void edit(std::size_t begin, std::size_t end, std::string_view replacement);

    const std::string &text() const;
    // What check_text gives for the text: checked, no_pages or fatal (out
    // of memory: no findings then, and the next edit checks the text whole).
    Outcome outcome() const;
    const std::vector<Finding> &findings() const;
    const FileTotals &totals() const;
    // The index of the text, made when first asked for and then changed by
    // each edit where the edit changed it.
    const ScriptIndex &index() const;

    // How many times the whole text was read and checked: once for each
    // check, and for an edit only when memory ran out before it.
    std::int64_t whole_checks() const;
    // How many link targets were looked up in the page table, in all.
    std::int64_t lookups() const;
    // How many times the page table was made whole from every declaration:
    // once for each check; an edit of a few names changes them in place.
    std::int64_t table_builds() const;
    // How many lines that hold a tag were walked for their findings, in
    // all: every one at a check; at an edit those it touched and the rest of
    // their page, and the links whose answers changed.
    std::int64_t lines_walked() const;
    // How many times the index was made from every line.
    std::int64_t index_builds() const;
    // How many suggestion searches were made, each over every name: one
    // for each target leading nowhere until the budget runs out, and after
    // an edit of names only those the changed names could change.
    std::int64_t suggestion_searches() const;

    struct State;  // the core's own, opaque to front ends

private:
    std::unique_ptr<State> state_;
};

}  // namespace pagelint
