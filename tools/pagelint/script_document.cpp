// A document kept checked. Its whole check reads every line once for its
// tags, makes the page table from the declarations, looks up every link and
// walks every record for the findings, through the same walk as a file's
// checking pass (the walk reads no line but those with findings). An edit
// reads again only the lines it touches and looks up only their links, or,
// when it changed what a line declares, changes those names in the table
// and looks up again the links next to them (the text is not read again);
// the records and findings after it move with the text. It then walks
// again only its own lines to the next declaration, where what the walk
// carries from line to line starts afresh, and the links whose answers
// changed; the reach counts change by the answers that changed.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <tuple>

#include "document_state.h"
#include "line_scan.h"
#include "passes.h"

namespace pagelint {

PlacedTags PlacedTags::of(std::string_view line, const LineTags &tags) {
    PlacedTags placed;
    placed.page = tags.page;
    placed.endpage = tags.endpage;
    if (const auto &link = tags.link) {
        placed.holds = Holds::link;
        placed.at = link->at;
        placed.kind = link->kind;
        placed.closed = link->closed;
        placed.size = link->target.size();
    } else if (const auto &random = tags.random_page) {
        placed.holds = Holds::random_page;
        placed.closed = random->closed;
        if (random->closed) placed.at = static_cast<std::size_t>(random->target.data() - line.data());
        placed.size = random->target.size();
    }
    return placed;
}

std::optional<std::string_view> PlacedTags::target(std::string_view line, Holds tag) const {
    if (holds != tag || !closed) return std::nullopt;
    return line.substr(tag == Holds::link ? at + tag::links[kind].size() : at, size);
}

LineTags PlacedTags::in(std::string_view line) const {
    LineTags tags;
    tags.page = page;
    tags.endpage = endpage;
    if (holds == Holds::link)
        tags.link = Link{closed, kind, target(line, Holds::link).value_or(std::string_view{}), at};
    else if (holds == Holds::random_page)
        tags.random_page = RandomPage{closed, target(line, Holds::random_page).value_or(std::string_view{})};
    return tags;
}

namespace {

using State = ScriptDocument::State;

class Collector final : public CheckSink {
public:
    explicit Collector(std::vector<Finding> &findings) : findings_(findings) {}
    void begin_file(std::string_view) override {}
    void unreadable(const ReadFailure &) override {}
    void no_pages() override {}
    void end_file(const FileTotals &) override {}
    void fatal(Fatal) override {}
    void finding(const Finding &finding) override { findings_.push_back(finding); }

private:
    std::vector<Finding> &findings_;
};

bool warnings_on(const RuleSet &rules) {
    return std::any_of(pagelint::rules().begin(), pagelint::rules().end(),
                       [&](const RuleInfo &rule) { return !rule.legacy && rules.enabled(rule.rule); });
}

// Reads the lines of bytes [begin, end) of the text, which begin a line and
// end one (or the text), the first of them line `first`: where each begins
// into starts, those that hold a tag into records.
void read_lines(const State &s, std::size_t begin, std::size_t end, std::int64_t first,
                std::vector<std::size_t> &starts, std::vector<TaggedRecord> &records) {
    const std::string_view text = std::string_view(s.text).substr(begin, end - begin);
    const bool cased = s.rules.enabled(Rule::tag_case);
    // The checker reads a line up to its first NUL, as a C string.
    const bool nul = !text.empty() && std::memchr(text.data(), '\0', text.size()) != nullptr;
    each_line(text, [&](std::int64_t number, std::string_view whole) {
        const std::size_t at = begin + static_cast<std::size_t>(whole.data() - text.data());
        starts.push_back(at);
        const std::string_view line = nul ? whole.substr(0, whole.find('\0')) : whole;
        LineTags tags;
        read_tags(line, tags);
        std::vector<MiscasedTag> miscased;
        if (cased) miscased = miscased_tags(line);
        if (!tags.any() && miscased.empty()) return;
        TaggedRecord record{first + number - 1,  line.size(), PlacedTags::of(line, tags), 0, 0, false,
                            std::move(miscased), {}};
        if (tags.page != LineTags::none) {
            const std::string_view opened = opened_name(line);
            record.opened_begin = opened.empty() ? 0 : static_cast<std::size_t>(opened.data() - line.data());
            record.opened_size = opened.size();
            record.named = declared_name(line).has_value();
        }
        records.push_back(std::move(record));
    });
}

// A suggester for the table, when link-unknown suggests: the old one's
// searches were of the old table's names.
void new_suggester(State &s) {
    if (s.suggester) s.searches += s.suggester->searches();
    s.suggester.reset();
    if (s.rules.suggest && s.rules.enabled(Rule::link_unknown)) s.suggester.emplace(s.table());
}

// The page table made again from the declarations of the records.
void make_table(State &s) {
    ++s.table_builds;
    s.table().reset(warnings_on(s.rules) || s.rules.suggest);
    bool declares = false;
    for (const TaggedRecord &record : s.records) {
        if (record.tags.page == LineTags::none) continue;
        declares = true;
        if (!record.named) continue;
        const std::string_view line = s.line_of(record);
        const std::string_view name = *declared_name(line);
        s.table().add({name, record.number, static_cast<std::size_t>(name.data() - line.data())});
    }
    if (declares) s.table().sort();
    new_suggester(s);
}

// The table's answers for the closed links of records, in one batch, and
// for their closed random_page tags.
void look_up(State &s, std::span<TaggedRecord *const> records) {
    std::vector<std::string_view> targets;
    std::vector<TaggedRecord *> asking;
    for (TaggedRecord *record : records) {
        const std::string_view line = s.line_of(*record);
        if (const auto target = record->tags.target(line, PlacedTags::Holds::link)) {
            targets.push_back(*target);
            asking.push_back(record);
        } else if (const auto random = record->tags.target(line, PlacedTags::Holds::random_page)) {
            const auto [first, last] = s.table().random_reach(*random);
            record->answer = {true, first, last};
        }
    }
    std::vector<char> accepted(targets.size());
    std::vector<std::size_t> found(targets.size());
    s.table().find_pages(targets, accepted, found);
    s.lookups += static_cast<std::int64_t>(targets.size());
    for (std::size_t i = 0; i < asking.size(); ++i) {
        LinkAnswer &answer = asking[i]->answer;
        answer = {accepted[i] != 0, 0, 0};
        if (answer.accepted) std::tie(answer.first, answer.last) = s.table().link_reach(targets[i], found[i]);
    }
}

void look_up(State &s, std::span<TaggedRecord> records) {
    std::vector<TaggedRecord *> all;
    all.reserve(records.size());
    for (TaggedRecord &record : records) all.push_back(&record);
    look_up(s, std::span<TaggedRecord *const>(all));
}

bool counts_reach(const State &s) { return s.rules.enabled(Rule::page_unreachable); }

// The names a record's answer reaches, counted by `by` more links (only a
// closed tag has an answer, and one a lookup refused reaches none).
void count_reach(State &s, const TaggedRecord &record, std::int64_t by) {
    if (!counts_reach(s)) return;
    for (std::size_t n = record.answer.first; n < record.answer.last; ++n) s.reach[n] += by;
}

// After an edit of lines [first, last] (numbers before it) that changed
// what they declare, and that added `added` lines: the names of those lines
// taken out of the table and those of the lines now there (`now`) put in,
// in place when the table allows it, else the table made again from the old
// one's declarations of the other lines, moved, and those now there; no
// other line is read. The answers of the links move to the new positions of
// their names; a link is looked up again only when a name it reached is
// gone, or a name put in stands next to or among those it reaches (it may
// lead that one too), or when it reached none and names were put in.
// Gives false when the table was made again, which moves every name: the
// reach counts and the findings are then made again whole. Else the reach
// counts and the suggester's searches follow the names, `again` receives
// the records looked up again and `moved` where the names went.
bool retable(State &s, std::int64_t first, std::int64_t last, std::int64_t added, std::span<TaggedRecord> now,
             std::vector<std::size_t> &again, NamesMoved &moved) {
    PageTable &old = s.table();
    if (!old.keeps_declarations() || old.size() == 0) {
        make_table(s);
        look_up(s, std::span(s.records));
        return false;
    }
    std::vector<PageTable::Declaration> put;
    for (const TaggedRecord &record : now) {
        if (record.tags.page == LineTags::none || !record.named) continue;
        const std::string_view line = s.line_of(record);
        const std::string_view name = *declared_name(line);
        put.push_back({name, record.number, static_cast<std::size_t>(name.data() - line.data())});
    }
    const auto touched = [&](const PageTable::Declaration &d) { return d.line >= first && d.line <= last; };
    std::vector<std::size_t> out;
    for (std::size_t n = 0; n < old.size(); ++n)
        if (touched(old.first(n))) out.push_back(n);
    const bool repeat_touched = std::any_of(old.repeats().begin(), old.repeats().end(),
                                            [&](const PageTable::Repeat &repeat) { return touched(repeat.again); });
    PageTable::Moves moves;
    std::vector<std::size_t> &moved_to = moves.moved_to, &put_in = moves.put_in;
    std::vector<std::size_t> taken_out;
    std::vector<std::string> out_names;  // folded, for the suggester
    for (const std::size_t n : out) out_names.emplace_back(old.folded(n));
    const bool in_place = !repeat_touched && old.replace_names(out, put, last, added, moves);
    if (in_place) {
        taken_out = std::move(out);
    } else {
        ++s.table_builds;
        std::vector<PageTable::Declaration> declarations;
        declarations.reserve(old.size() + old.repeats().size() + put.size());
        const auto kept = [&](PageTable::Declaration d) {
            if (touched(d)) return;  // read again from the lines now there
            if (d.line > last) d.line += added;
            declarations.push_back(d);
        };
        for (std::size_t n = 0; n < old.size(); ++n) kept(old.first(n));
        for (const PageTable::Repeat &repeat : old.repeats()) kept(repeat.again);
        declarations.insert(declarations.end(), put.begin(), put.end());
        std::sort(declarations.begin(), declarations.end(),
                  [](const PageTable::Declaration &a, const PageTable::Declaration &b) { return a.line < b.line; });
        PageTable &fresh = s.tables[1 - s.current];
        fresh.reset(true);
        for (const PageTable::Declaration &d : declarations) fresh.add(d);
        fresh.sort();

        // Where each old name stands now (npos: gone), from one merge of the
        // two sorted tables.
        moved_to.assign(old.size(), PageTable::npos);
        for (std::size_t i = 0, j = 0; i < old.size() || j < fresh.size();) {
            if (j == fresh.size() || (i < old.size() && old.folded(i) < fresh.folded(j))) {
                taken_out.push_back(i++);
            } else if (i == old.size() || fresh.folded(j) < old.folded(i)) {
                put_in.push_back(j++);
            } else {
                moved_to[i++] = j++;
            }
        }
        s.current = 1 - s.current;
    }
    const auto any_in = [](const std::vector<std::size_t> &sorted, std::size_t from, std::size_t to) {
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), from);
        return it != sorted.end() && *it < to;
    };
    std::vector<TaggedRecord *> asked;
    for (TaggedRecord &record : s.records) {
        if (&record >= now.data() && &record < now.data() + now.size()) continue;  // looked up below
        const bool link = record.tags.holds == PlacedTags::Holds::link;
        if (!record.tags.closed || record.tags.holds == PlacedTags::Holds::nothing) continue;
        LinkAnswer &answer = record.answer;
        if (link && !answer.accepted) {
            if (!put_in.empty()) asked.push_back(&record);
        } else if (answer.first == answer.last) {
            // A leading part of "exit" reaches no page whatever the names;
            // a random_page that reached none may reach one put in.
            answer.first = answer.last = 0;
            if (!link && !put_in.empty()) asked.push_back(&record);
        } else if (any_in(taken_out, answer.first, answer.last)) {
            asked.push_back(&record);
        } else {
            const std::size_t from = moved_to[answer.first], to = moved_to[answer.last - 1] + 1;
            if (any_in(put_in, from == 0 ? 0 : from - 1, to + 1))
                asked.push_back(&record);
            else
                answer = {true, from, to};
        }
    }
    if (in_place) {
        // The counts of the links looked up again go with their old answers;
        // the others move with their names.
        for (const TaggedRecord *record : asked) count_reach(s, *record, -1);
        if (counts_reach(s)) {
            std::vector<std::int64_t> reach(s.table().size(), 0);
            for (std::size_t n = 0; n < moved_to.size(); ++n)
                if (moved_to[n] != PageTable::npos) reach[moved_to[n]] = s.reach[n];
            s.reach = std::move(reach);
        }
    }
    if (in_place && s.suggester) {
        std::vector<std::string> in;
        for (const std::size_t n : put_in) in.emplace_back(s.table().folded(n));
        s.suggester->names_changed(out_names, in);
    } else {
        new_suggester(s);
    }
    look_up(s, std::span<TaggedRecord *const>(asked));
    look_up(s, now);
    if (!in_place) return false;
    for (std::size_t k = 0; k < put_in.size(); ++k) {
        const std::string_view name = s.table().folded(put_in[k]);
        const auto before = std::lower_bound(out_names.begin(), out_names.end(), name) - out_names.begin();
        moved.landing.push_back(put_in[k] - k + static_cast<std::size_t>(before));
    }
    moved.out = std::move(taken_out);
    moved.moved_to = std::move(moved_to);
    for (const TaggedRecord *record : asked) {
        count_reach(s, *record, 1);
        again.push_back(static_cast<std::size_t>(record - s.records.data()));
    }
    return true;
}

// Walks records [a, b) into head (page-unclosed) and body (the others),
// the walk first given the records before a from the last declaration on.
void walk_records(State &s, std::size_t a, std::size_t b, std::vector<Finding> &head, std::vector<Finding> &body) {
    Collector first(head), rest(body);
    Findings before(s.name, s.rules, first), out(s.name, s.rules, rest);
    PageWalk pages(s.table(), nullptr, nullptr, out, true);
    std::size_t from = a;
    while (from > 0 && s.records[from - 1].tags.page == LineTags::none) --from;
    if (from > 0) --from;
    for (std::size_t k = from; k < b; ++k) {
        const TaggedRecord &record = s.records[k];
        const std::string_view line = s.line_of(record);
        const std::string_view opened = line.substr(record.opened_begin, record.opened_size);
        if (k < a) {
            pages.skip(record.number, record.tags.in(line), opened);
            continue;
        }
        ++s.walked;
        if (record.tags.page != LineTags::none && !record.named)
            page_unclosed(before, record.number, {record.tags.page, text_end(line)});
        pages.line(record.number, line, record.tags.in(line), record.miscased, record.answer, opened);
    }
}

// The suggestions of every link-unknown finding, their budget spent again in
// line order from the searches kept (a search is made only for a target
// not seen since the names changed).
void suggest(State &s) {
    if (!s.suggester) return;
    s.suggester->restart();
    const auto body = std::span(s.findings).subspan(s.head, s.findings.size() - s.head - s.tail);
    for (Finding &finding : body) {
        if (finding.rule != Rule::link_unknown) continue;
        const std::vector<std::string_view> &names = s.suggester->nearest(*finding.target);
        if (!std::ranges::equal(finding.fixes, names, {}, &Fix::replacement)) suggest_fixes(finding, names);
    }
}

// The page-unreachable findings from the reach counts, at the end of the
// findings: those already there are kept, only the pages that turned
// unreachable get a finding made.
void unreachable(State &s, std::vector<Finding> &old_tail) {
    s.tail = 0;
    if (!counts_reach(s)) return;
    const auto declares = std::find_if(s.records.begin(), s.records.end(),
                                       [](const TaggedRecord &r) { return r.tags.page != LineTags::none; });
    const std::int64_t first_page_line = declares == s.records.end() ? 0 : declares->number;
    Collector collect(s.findings);
    Findings out(s.name, s.rules, collect);
    auto kept = old_tail.begin();
    for (const PageTable::Declaration *declared : unreached_pages(s.table(), s.reach, first_page_line)) {
        while (kept != old_tail.end() && kept->line < declared->line) ++kept;
        if (kept != old_tail.end() && kept->line == declared->line && kept->columns.begin == declared->column &&
            kept->target == declared->name)
            s.findings.push_back(std::move(*kept));
        else
            out.add(page_unreachable(*declared));
        ++s.tail;
    }
}

void count_totals(State &s) {
    s.totals.errors = s.totals.warnings = 0;
    for (const Finding &finding : s.findings)
        ++(finding.severity == Severity::error ? s.totals.errors : s.totals.warnings);
    s.totals.lines = static_cast<std::int64_t>(s.starts.size());
}

// The findings of every record, in pagelint's order, and the totals.
void walk(State &s) {
    s.index.reset();
    s.findings.clear();
    s.head = s.tail = 0;
    s.totals.pages = std::count_if(s.records.begin(), s.records.end(),
                                   [](const TaggedRecord &r) { return r.tags.page != LineTags::none; });
    s.reach.clear();
    if (counts_reach(s)) {
        // By differences, so that a target that leads many names costs no more.
        std::vector<std::int64_t> &reach = s.reach;
        reach.assign(s.table().size() + 1, 0);
        for (const TaggedRecord &record : s.records) {
            if (record.answer.first == record.answer.last) continue;
            ++reach[record.answer.first];
            --reach[record.answer.last];
        }
        for (std::size_t n = 1; n < reach.size(); ++n) reach[n] += reach[n - 1];
        reach.pop_back();
    }
    if (s.totals.pages == 0) {
        s.outcome = Outcome::no_pages;
        count_totals(s);
        return;
    }
    std::vector<Finding> head, body;
    walk_records(s, 0, s.records.size(), head, body);
    s.findings = std::move(head);
    s.head = s.findings.size();
    s.findings.insert(s.findings.end(), std::make_move_iterator(body.begin()), std::make_move_iterator(body.end()));
    suggest(s);
    std::vector<Finding> none;
    unreachable(s, none);
    count_totals(s);
    s.outcome = Outcome::checked;
}

// The findings of the lines the walk sees again: those of lines [low, high]
// are made again.
struct Patch {
    std::int64_t low, high;
    std::vector<Finding> head, body;
};

// Moves findings [from, to) of s.findings into out, each patch's findings
// in place of those on its lines.
void splice(State &s, std::size_t from, std::size_t to, std::vector<Patch> &patches, std::vector<Finding> Patch::*part,
            std::vector<Finding> &out) {
    auto at = s.findings.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end = s.findings.begin() + static_cast<std::ptrdiff_t>(to);
    for (Patch &patch : patches) {
        for (; at != end && at->line < patch.low; ++at) out.push_back(std::move(*at));
        while (at != end && at->line <= patch.high) ++at;
        std::move((patch.*part).begin(), (patch.*part).end(), std::back_inserter(out));
    }
    std::move(at, end, std::back_inserter(out));
}

// After an edit of lines [first, last] (numbers before it) that added
// `added` lines: their findings taken out, and the line numbers of the
// findings after them moved, wherever they stand (a related place too).
void move_findings(State &s, std::int64_t first, std::int64_t last, std::int64_t added) {
    std::vector<Finding> &f = s.findings;
    const auto on_touched = [&](const Finding &finding) { return finding.line >= first && finding.line <= last; };
    const auto cut = [&](std::size_t from, std::size_t to) {
        const auto end = f.begin() + static_cast<std::ptrdiff_t>(to);
        const auto kept = std::remove_if(f.begin() + static_cast<std::ptrdiff_t>(from), end, on_touched);
        const auto gone = static_cast<std::size_t>(end - kept);
        f.erase(kept, end);
        return gone;
    };
    s.tail -= cut(f.size() - s.tail, f.size());
    cut(s.head, f.size() - s.tail);
    s.head -= cut(0, s.head);
    if (added == 0) return;
    const auto move = [&](std::int64_t &line) {
        if (line > last) line += added;
    };
    for (Finding &finding : f) {
        move(finding.line);
        for (Related &related : finding.related) move(related.line);
        for (Fix &fix : finding.fixes) move(fix.line);
    }
}

// The walk again over the records the edit changed, [at, at + count) (the
// rest of their page too, when `tags_changed`), and over `again`, whose
// answers changed; the reach counts are up to date.
void rewalk(State &s, std::size_t at, std::size_t count, bool tags_changed, const std::vector<std::size_t> &again) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // of records, [a, b)
    if (tags_changed) {
        // What the walk keeps from line to line starts again at the next
        // declaration, which itself shows the page before it only in its
        // tag-case findings.
        std::size_t b = at + count;
        while (b < s.records.size() && s.records[b].tags.page == LineTags::none) ++b;
        ranges.emplace_back(at, std::min(b + 1, s.records.size()));
    }
    for (const std::size_t k : again) ranges.emplace_back(k, k + 1);
    std::sort(ranges.begin(), ranges.end());
    std::vector<Patch> patches;
    for (std::size_t i = 0; i < ranges.size();) {
        auto [a, b] = ranges[i];
        for (++i; i < ranges.size() && ranges[i].first <= b; ++i) b = std::max(b, ranges[i].second);
        if (a == b) continue;
        Patch patch{s.records[a].number, s.records[b - 1].number, {}, {}};
        walk_records(s, a, b, patch.head, patch.body);
        patches.push_back(std::move(patch));
    }
    // Into the room kept from the last edit: fresh memory this large costs
    // page faults at every edit.
    std::vector<Finding> &findings = s.spare, &tail = s.old_tail;
    findings.reserve(s.findings.size());
    splice(s, 0, s.head, patches, &Patch::head, findings);
    const std::size_t head = findings.size();
    splice(s, s.head, s.findings.size() - s.tail, patches, &Patch::body, findings);
    tail.assign(std::make_move_iterator(s.findings.end() - static_cast<std::ptrdiff_t>(s.tail)),
                std::make_move_iterator(s.findings.end()));
    std::swap(s.findings, findings);
    findings.clear();
    s.head = head;
    s.tail = 0;
    suggest(s);
    unreachable(s, tail);
    tail.clear();
    count_totals(s);
}

// Memory ran out: nothing of the text is known.
void lost(State &s) {
    s.starts.clear();
    s.records.clear();
    if (s.suggester) s.searches += s.suggester->searches();
    s.suggester.reset();
    s.table().reset(false);
    s.reach.clear();
    s.findings.clear();
    s.head = s.tail = 0;
    s.totals = {};
    s.index.reset();
    s.outcome = Outcome::fatal;
    s.whole_needed = true;
}

// A declaration of the lines an edit touches, as the table holds it.
struct Declared {
    std::int64_t line;  // from the first line touched
    std::size_t column;
    std::string name;
    bool operator==(const Declared &) const = default;
};

template <class Records>
std::vector<Declared> declared_in(const State &s, const Records &records, std::int64_t before) {
    std::vector<Declared> out;
    for (const TaggedRecord &record : records) {
        if (record.tags.page == LineTags::none) continue;
        const std::string_view line = s.line_of(record);
        if (const auto name = declared_name(line))
            out.push_back(
                {record.number - before, static_cast<std::size_t>(name->data() - line.data()), std::string(*name)});
    }
    return out;
}

void edit_lines(State &s, std::size_t begin, std::size_t end, std::string_view replacement) {
    // The lines touched, [first, last), whole: from the start of begin's
    // line to the end of end's (an edit that takes out a line end joins the
    // next line to its own).
    const std::size_t lines = s.starts.size();
    const auto line_at = [&](std::size_t offset) {
        const auto after = std::upper_bound(s.starts.begin(), s.starts.end(), offset);
        return after == s.starts.begin() ? std::size_t{0} : static_cast<std::size_t>(after - s.starts.begin()) - 1;
    };
    const std::size_t first = line_at(begin);
    const std::size_t last = lines == 0 ? 0 : line_at(end) + 1;
    const std::size_t from = lines == 0 ? 0 : s.starts[first];
    const std::size_t to = last < lines ? s.starts[last] : s.text.size();
    const auto number_of = [](std::size_t index) { return static_cast<std::int64_t>(index) + 1; };
    const auto record_at = [&](std::size_t index) {
        return std::lower_bound(s.records.begin(), s.records.end(), number_of(index),
                                [](const TaggedRecord &r, std::int64_t n) { return r.number < n; });
    };
    const auto touched_first = record_at(first), touched_last = record_at(last);
    const bool had_tags = touched_first != touched_last;
    const std::vector<Declared> before =
        declared_in(s, std::span(touched_first, touched_last), static_cast<std::int64_t>(first));
    // What the lines touched counted goes; what the lines now there count
    // comes below.
    std::int64_t pages = s.totals.pages;
    for (auto r = touched_first; r != touched_last; ++r) {
        count_reach(s, *r, -1);
        if (r->tags.page != LineTags::none) --pages;
    }

    s.text.replace(begin, end - begin, replacement);
    const auto moved = static_cast<std::ptrdiff_t>(replacement.size()) - static_cast<std::ptrdiff_t>(end - begin);
    std::vector<std::size_t> starts;
    std::vector<TaggedRecord> fresh;
    read_lines(s, from, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(to) + moved), number_of(first), starts,
               fresh);
    const auto added = static_cast<std::int64_t>(starts.size()) - static_cast<std::int64_t>(last - first);

    // The lines after those touched move with the text.
    for (std::size_t k = last; k < lines; ++k)
        s.starts[k] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(s.starts[k]) + moved);
    s.starts.erase(s.starts.begin() + static_cast<std::ptrdiff_t>(first),
                   s.starts.begin() + static_cast<std::ptrdiff_t>(last));
    s.starts.insert(s.starts.begin() + static_cast<std::ptrdiff_t>(first), starts.begin(), starts.end());
    const std::ptrdiff_t at = touched_first - s.records.begin();
    if (added != 0)
        for (auto r = touched_last; r != s.records.end(); ++r) r->number += added;
    if (touched_last - touched_first == static_cast<std::ptrdiff_t>(fresh.size())) {
        std::move(fresh.begin(), fresh.end(), touched_first);
    } else {
        s.records.erase(touched_first, touched_last);
        s.records.insert(s.records.begin() + at, std::make_move_iterator(fresh.begin()),
                         std::make_move_iterator(fresh.end()));
    }
    const auto now = std::span(s.records).subspan(static_cast<std::size_t>(at), fresh.size());

    // Prose typed within a line changes no finding.
    if (!had_tags && fresh.empty() && added == 0) return;
    std::vector<std::size_t> again;
    NamesMoved names_moved;
    bool names_kept = true;
    if (declared_in(s, now, static_cast<std::int64_t>(first)) == before) {
        if (added != 0) s.table().move_lines(number_of(last - 1), added);
        look_up(s, now);
    } else {
        names_kept = retable(s, number_of(first), number_of(last - 1), added, now, again, names_moved);
    }
    for (const TaggedRecord &record : now)
        if (record.tags.page != LineTags::none) ++pages;
    // The walk of every record when what was kept is no more: the names all
    // moved, or the text declares no page now or did not before.
    if (!names_kept || s.outcome != Outcome::checked || pages == 0) {
        walk(s);
        return;
    }
    for (const TaggedRecord &record : now) count_reach(s, record, 1);
    s.totals.pages = pages;
    move_findings(s, number_of(first), number_of(last - 1), added);
    edit_index(s, number_of(first), number_of(last - 1), added, now, names_moved, again);
    rewalk(s, static_cast<std::size_t>(at), fresh.size(), had_tags || !fresh.empty(), again);
}

}  // namespace

ScriptDocument::ScriptDocument(std::string name, const RuleSet &rules)
    : state_(std::make_unique<State>(std::move(name), rules)) {}
ScriptDocument::~ScriptDocument() = default;

void ScriptDocument::check(std::string text) {
    State &s = *state_;
    ++s.whole_checks;
    s.whole_needed = false;
    s.text = std::move(text);
    try {
        s.starts.clear();
        s.records.clear();
        read_lines(s, 0, s.text.size(), 1, s.starts, s.records);
        make_table(s);
        look_up(s, std::span(s.records));
        walk(s);
    } catch (const std::bad_alloc &) {
        lost(s);
    } catch (const PageIndexFull &) {
        lost(s);
    }
}

void ScriptDocument::edit(std::size_t begin, std::size_t end, std::string_view replacement) {
    State &s = *state_;
    begin = std::min(begin, s.text.size());
    end = std::clamp(end, begin, s.text.size());
    if (s.whole_needed) {
        std::string text = s.text;
        text.replace(begin, end - begin, replacement);
        check(std::move(text));
        return;
    }
    try {
        edit_lines(s, begin, end, replacement);
    } catch (const std::bad_alloc &) {
        lost(s);
    } catch (const PageIndexFull &) {
        lost(s);
    }
}

const std::string &ScriptDocument::text() const { return state_->text; }
Outcome ScriptDocument::outcome() const { return state_->outcome; }
const std::vector<Finding> &ScriptDocument::findings() const { return state_->findings; }
const FileTotals &ScriptDocument::totals() const { return state_->totals; }
std::int64_t ScriptDocument::whole_checks() const { return state_->whole_checks; }
std::int64_t ScriptDocument::lookups() const { return state_->lookups; }
std::int64_t ScriptDocument::table_builds() const { return state_->table_builds; }
std::int64_t ScriptDocument::lines_walked() const { return state_->walked; }
std::int64_t ScriptDocument::index_builds() const { return state_->index_builds; }
std::int64_t ScriptDocument::suggestion_searches() const {
    return state_->searches + (state_->suggester ? state_->suggester->searches() : 0);
}

const ScriptIndex &ScriptDocument::index() const {
    if (!state_->index) make_index(*state_);
    return *state_->index;
}

}  // namespace pagelint
