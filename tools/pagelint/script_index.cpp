// The index of one document for the language server, read with the same
// tag reader and the same folding and leading-part rule as the checker.

#include "check_core.h"
#include "line_scan.h"
#include "page_table.h"
#include "script_line.h"

namespace pagelint {

ScriptIndex build_index(std::string_view text) {
    ScriptIndex index;
    std::optional<std::size_t> open;  // the page an "[endpage]" would end
    each_script_line(text, [&](std::int64_t number, std::string_view line) {
        LineTags tags;
        read_tags(line, tags);
        if (tags.page != LineTags::none) {
            open.reset();
            if (const auto name = declared_name(line)) {
                const auto begin = static_cast<std::size_t>(name->data() - line.data());
                index.pages.push_back({std::string(*name), folded(*name), number, {begin, begin + name->size()}, {}});
                open = index.pages.size() - 1;
            }
        }
        if (tags.endpage != LineTags::none) {
            if (open) index.pages[*open].endpage_line = number;
            open.reset();
        }
        if (const auto &link = tags.link) {
            const std::size_t end = link->at + link->tag().size();
            IndexedLink entry{link->tag(), number, {link->at, end}, {end, end}, link->closed, {}, false};
            if (link->closed) {
                entry.target_columns = {end, end + link->target.size()};
                entry.target = link->target;
                entry.exit = leads(link->target, "exit");
            }
            index.links.push_back(std::move(entry));
        } else if (const auto &random = tags.random_page; random && random->closed) {
            index.randoms.push_back({number, std::string(random->target), 0, 0});
        }
    });
    // The page table of the checker sorts the names and finds what each
    // target leads; sorted spreads its distinct names out again to the
    // pages that declare each, in file order.
    PageTable table(true);
    for (const IndexedPage &page : index.pages) table.add({page.name, page.line, page.name_columns.begin});
    table.sort();
    std::vector<std::size_t> distinct(index.pages.size());
    std::vector<std::size_t> at(table.size() + 1, 0);  // where each distinct name's pages begin in sorted
    for (std::size_t p = 0; p < index.pages.size(); ++p) {
        distinct[p] = table.leading_range(index.pages[p].name).first;  // its own name, found whole
        ++at[distinct[p] + 1];
    }
    for (std::size_t k = 0; k < table.size(); ++k) at[k + 1] += at[k];
    index.sorted.resize(index.pages.size());
    std::vector<std::size_t> next(at.begin(), at.end() - 1);
    for (std::size_t p = 0; p < index.pages.size(); ++p) index.sorted[next[distinct[p]]++] = p;
    // The targets go through the checker's batched lookup first, which
    // finds most of them whole.
    std::vector<std::string_view> targets;
    for (const IndexedLink &link : index.links)
        if (link.closed) targets.push_back(link.target);
    std::vector<char> accepted(targets.size());
    std::vector<std::size_t> found(targets.size());
    table.find_pages(targets, accepted, found);
    std::size_t answer = 0;
    for (IndexedLink &link : index.links) {
        if (!link.closed) continue;
        const auto [first, last] = table.link_reach(link.target, found[answer++]);
        link.first = at[first];
        link.last = at[last];
    }
    for (IndexedRandom &random : index.randoms) {
        const auto [first, last] = table.random_reach(random.target);
        random.first = at[first];
        random.last = at[last];
    }
    return index;
}

}  // namespace pagelint
