// The index of one document for the language server, from what the
// document keeps: the tags its lines hold, read by the checker's own tag
// reader, and its page table, which sorts the names and finds what each
// target leads.
#include "document_state.h"

namespace pagelint {

ScriptIndex index_of(const ScriptDocument::State &s) {
    ScriptIndex index;
    index.links.reserve(s.records.size());
    index.pages.reserve(static_cast<std::size_t>(s.totals.pages));
    constexpr std::size_t none = ~std::size_t{0};
    std::size_t open = none;  // the page an "[endpage]" would end
    for (const TaggedRecord &record : s.records) {
        const std::int64_t number = record.number;
        const std::string_view line = s.line_of(record);
        const LineTags tags = record.tags.in(line);
        if (tags.page != LineTags::none) {
            open = none;
            if (const auto name = declared_name(line)) {
                const auto begin = static_cast<std::size_t>(name->data() - line.data());
                index.pages.push_back({std::string(*name), folded(*name), number, {begin, begin + name->size()}, {}});
                open = index.pages.size() - 1;
            }
        }
        if (tags.endpage != LineTags::none) {
            if (open != none) index.pages[open].endpage_line = number;
            open = none;
        }
        if (const auto &link = tags.link) {
            const std::size_t end = link->at + link->tag().size();
            IndexedLink entry{link->tag(), number, {link->at, end}, {end, end}, link->closed, {}, false};
            if (link->closed) {
                entry.target_columns = {end, end + link->target.size()};
                entry.target = link->target;
                entry.exit = leads(link->target, "exit");
                entry.first = record.answer.first;  // positions in the table for now
                entry.last = record.answer.last;
            }
            index.links.push_back(std::move(entry));
        } else if (const auto &random = tags.random_page; random && random->closed) {
            index.randoms.push_back({number, std::string(random->target), record.answer.first, record.answer.last});
        }
    }
    if (index.pages.empty()) {
        for (IndexedLink &link : index.links) link.first = link.last = 0;
        for (IndexedRandom &random : index.randoms) random.first = random.last = 0;
        return index;
    }
    // sorted spreads the table's distinct names out again to the pages
    // that declare each, in file order.
    std::vector<std::size_t> distinct(index.pages.size());
    std::vector<std::size_t> at(s.table().size() + 1, 0);  // where each distinct name's pages begin in sorted
    for (std::size_t p = 0; p < index.pages.size(); ++p) {
        distinct[p] = s.table().leading_range(index.pages[p].name).first;  // its own name, found whole
        ++at[distinct[p] + 1];
    }
    for (std::size_t k = 0; k < s.table().size(); ++k) at[k + 1] += at[k];
    index.sorted.resize(index.pages.size());
    std::vector<std::size_t> next(at.begin(), at.end() - 1);
    for (std::size_t p = 0; p < index.pages.size(); ++p) index.sorted[next[distinct[p]]++] = p;
    for (IndexedLink &link : index.links) {
        link.first = at[link.first];
        link.last = at[link.last];
    }
    for (IndexedRandom &random : index.randoms) {
        random.first = at[random.first];
        random.last = at[random.last];
    }
    return index;
}

ScriptIndex build_index(std::string_view text) {
    ScriptDocument document("", RuleSet::legacy());
    document.check(std::string(text));
    return document.index();
}

}  // namespace pagelint
