// The index of one document for the language server, from what the
// document keeps: the tags its lines hold, read by the checker's own tag
// reader, and its page table, which sorts the names and finds what each
// target leads. Made once, then changed by each edit where it changed.
#include <algorithm>
#include <iterator>
#include <type_traits>

#include "document_state.h"

namespace pagelint {

namespace {

using State = ScriptDocument::State;

// The entries of records, appended; a link's and a random_page's reach as
// positions in the table for now.
struct Entries {
    std::vector<IndexedPage> pages;
    std::vector<IndexedLink> links;
    std::vector<IndexedRandom> randoms;
};

void add_entries(const State &s, std::span<const TaggedRecord> records, Entries &out) {
    for (const TaggedRecord &record : records) {
        const std::int64_t number = record.number;
        const std::string_view line = s.line_of(record);
        const LineTags tags = record.tags.in(line);
        if (tags.page != LineTags::none)
            if (const auto name = declared_name(line)) {
                const auto begin = static_cast<std::size_t>(name->data() - line.data());
                out.pages.push_back({std::string(*name), folded(*name), number, {begin, begin + name->size()}, {}});
            }
        if (const auto &link = tags.link) {
            const std::size_t end = link->at + link->tag().size();
            IndexedLink entry{link->tag(), number, {link->at, end}, {end, end}, link->closed, {}, false};
            if (link->closed) {
                entry.target_columns = {end, end + link->target.size()};
                entry.target = link->target;
                entry.exit = leads(link->target, "exit");
                entry.first = record.answer.first;
                entry.last = record.answer.last;
            }
            out.links.push_back(std::move(entry));
        } else if (const auto &random = tags.random_page; random && random->closed) {
            out.randoms.push_back({number, std::string(random->target), record.answer.first, record.answer.last});
        }
    }
}

// The first "[endpage]" of the page declared by records[k], before the next
// declaration.
std::optional<std::int64_t> endpage_of(const State &s, std::size_t k) {
    for (std::size_t j = k; j < s.records.size(); ++j) {
        const PlacedTags &tags = s.records[j].tags;
        if (j > k && tags.page != LineTags::none) break;
        if (tags.endpage != LineTags::none) return s.records[j].number;
    }
    return std::nullopt;
}

std::size_t record_of(const State &s, std::int64_t line) {
    return static_cast<std::size_t>(
        std::lower_bound(s.records.begin(), s.records.end(), line,
                         [](const TaggedRecord &r, std::int64_t n) { return r.number < n; }) -
        s.records.begin());
}

// sorted, which spreads the table's distinct names out again to the pages
// that declare each in file order, from the name of each page.
void sort_pages(const State &s) {
    ScriptIndex &index = *s.index;
    std::vector<std::size_t> &at = s.name_starts;
    at.assign(s.table().size() + 1, 0);
    for (const std::size_t name : s.page_names) ++at[name + 1];
    for (std::size_t k = 0; k < s.table().size(); ++k) at[k + 1] += at[k];
    index.sorted.resize(index.pages.size());
    std::vector<std::size_t> next(at.begin(), at.end() - 1);
    for (std::size_t p = 0; p < index.pages.size(); ++p) index.sorted[next[s.page_names[p]]++] = p;
}

// The reach of every link and random_page as positions of sorted, from
// their records' answers.
void place_reach(const State &s) {
    ScriptIndex &index = *s.index;
    const std::vector<std::size_t> &at = s.name_starts;
    std::size_t link = 0, random = 0;
    for (const TaggedRecord &record : s.records) {
        if (record.tags.holds == PlacedTags::Holds::link) {
            index.links[link].first = at[record.answer.first];
            index.links[link++].last = at[record.answer.last];
        } else if (record.tags.holds == PlacedTags::Holds::random_page && record.tags.closed) {
            index.randoms[random].first = at[record.answer.first];
            index.randoms[random++].last = at[record.answer.last];
        }
    }
}

// Entries [first, last) of `entries` by line, those of lines [low, high].
template <class Entry>
std::pair<std::size_t, std::size_t> lines_of(const std::vector<Entry> &entries, std::int64_t low, std::int64_t high) {
    const auto begin =
        std::partition_point(entries.begin(), entries.end(), [&](const Entry &e) { return e.line < low; });
    const auto end = std::partition_point(begin, entries.end(), [&](const Entry &e) { return e.line <= high; });
    return {static_cast<std::size_t>(begin - entries.begin()), static_cast<std::size_t>(end - entries.begin())};
}

// In place of the entries of lines [low, high], fresh ones; then the lines
// of those after them moved by `added`. Gives where the old ones were.
template <class Entry>
std::pair<std::size_t, std::size_t> replace_lines(std::vector<Entry> &entries, std::int64_t low, std::int64_t high,
                                                  std::int64_t added, std::vector<Entry> &fresh) {
    const auto [begin, end] = lines_of(entries, low, high);
    auto at = entries.begin() + static_cast<std::ptrdiff_t>(begin);
    // As many as before, the usual edit, take their places without moving
    // the entries after them.
    if (end - begin == fresh.size())
        std::move(fresh.begin(), fresh.end(), at);
    else
        at = entries.insert(entries.erase(at, entries.begin() + static_cast<std::ptrdiff_t>(end)),
                            std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    const auto after = at + static_cast<std::ptrdiff_t>(fresh.size());
    if (added != 0)
        for (auto e = after; e != entries.end(); ++e) {
            e->line += added;
            if constexpr (std::is_same_v<Entry, IndexedPage>)
                if (e->endpage_line) *e->endpage_line += added;
        }
    return {begin, end};
}

}  // namespace

void make_index(const State &s) {
    ++s.index_builds;
    s.index.emplace();
    Entries all;
    add_entries(s, s.records, all);
    ScriptIndex &index = *s.index;
    index.pages = std::move(all.pages);
    index.links = std::move(all.links);
    index.randoms = std::move(all.randoms);
    s.page_names.clear();
    for (IndexedPage &page : index.pages) {
        page.endpage_line = endpage_of(s, record_of(s, page.line));
        s.page_names.push_back(s.table().leading_range(page.name).first);  // its own name, found whole
    }
    sort_pages(s);
    place_reach(s);
}

void edit_index(const State &s, std::int64_t first, std::int64_t last, std::int64_t added,
                std::span<const TaggedRecord> now, const NamesMoved &names, std::span<const std::size_t> again) {
    if (!s.index) return;
    ScriptIndex &index = *s.index;
    const bool renamed = !names.moved_to.empty();
    Entries fresh;
    add_entries(s, now, fresh);
    const std::size_t new_pages = fresh.pages.size(), new_links = fresh.links.size(),
                      new_randoms = fresh.randoms.size();
    const auto [p0, p1] = replace_lines(index.pages, first, last, added, fresh.pages);
    const std::size_t l0 = replace_lines(index.links, first, last, added, fresh.links).first;
    const std::size_t r0 = replace_lines(index.randoms, first, last, added, fresh.randoms).first;
    std::vector<std::size_t> &at = s.name_starts;

    if (renamed) {
        // Every page of a name kept moves in sorted by the pages of the
        // names taken out before it and of those put in before it, each
        // declared once: a reach moves by those of its first and its last
        // name, without reading its record.
        std::vector<std::size_t> outs, puts;  // their places in the old sorted
        for (const std::size_t n : names.out) outs.push_back(at[n]);
        for (const std::size_t n : names.landing) puts.push_back(at[n]);
        const auto moved = [&](std::size_t place) {
            return place + static_cast<std::size_t>(std::upper_bound(puts.begin(), puts.end(), place) - puts.begin()) -
                   static_cast<std::size_t>(std::lower_bound(outs.begin(), outs.end(), place) - outs.begin());
        };
        const auto move = [&](auto &entries, std::size_t from, std::size_t count) {
            for (std::size_t k = 0; k < entries.size(); ++k) {
                auto &e = entries[k];
                if ((k >= from && k < from + count) || e.first == e.last) continue;
                const std::size_t last_one = moved(e.last - 1);
                e.first = moved(e.first);
                e.last = last_one + 1;
            }
        };
        move(index.links, l0, new_links);
        move(index.randoms, r0, new_randoms);
    }

    // The names of the pages: moved with the table's, those of the lines
    // now there found.
    std::vector<std::size_t> &pages = s.page_names;
    if (renamed)
        for (std::size_t &name : pages) name = names.moved_to[name];  // one taken out was on the lines edited
    pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(p0), pages.begin() + static_cast<std::ptrdiff_t>(p1));
    std::vector<std::size_t> found;
    for (std::size_t p = p0; p < p0 + new_pages; ++p)
        found.push_back(s.table().leading_range(index.pages[p].name).first);
    pages.insert(pages.begin() + static_cast<std::ptrdiff_t>(p0), found.begin(), found.end());
    if (renamed) sort_pages(s);

    // The reach of the entries of the lines edited, and of the links whose
    // answers changed, from their records.
    const auto place = [&](auto &entry, std::size_t from, std::size_t to) {
        entry.first = at[from];
        entry.last = at[to];
    };
    for (std::size_t k = l0; k < l0 + new_links; ++k) place(index.links[k], index.links[k].first, index.links[k].last);
    for (std::size_t k = r0; k < r0 + new_randoms; ++k)
        place(index.randoms[k], index.randoms[k].first, index.randoms[k].last);
    for (const std::size_t k : again) {
        const TaggedRecord &record = s.records[k];
        const std::size_t from = record.answer.first, to = record.answer.last;
        if (record.tags.holds == PlacedTags::Holds::link)
            place(index.links[lines_of(index.links, record.number, record.number).first], from, to);
        else
            place(index.randoms[lines_of(index.randoms, record.number, record.number).first], from, to);
    }
    // Where the pages end: the page open before the edit's lines, whose
    // "[endpage]" may have come or gone, and the pages declared on them.
    for (std::size_t p = p0 == 0 ? 0 : p0 - 1; p < p0 + new_pages; ++p)
        index.pages[p].endpage_line = endpage_of(s, record_of(s, index.pages[p].line));
}

ScriptIndex build_index(std::string_view text) {
    ScriptDocument document("", RuleSet::legacy());
    document.check(std::string(text));
    return document.index();
}

}  // namespace pagelint
