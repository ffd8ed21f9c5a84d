// The index of one document for the language server, read with the same
// tag reader and the same folding and leading-part rule as the checker.
#include <algorithm>
#include <numeric>

#include "check_core.h"
#include "line_scan.h"
#include "page_table.h"
#include "script_line.h"

namespace pagelint {

namespace {

std::string folded(std::string_view text) {
    std::string out(text);
    for (char &c : out) c = fold(c);
    return out;
}

}  // namespace

ScriptIndex build_index(std::string_view text) {
    ScriptIndex index;
    std::optional<std::size_t> open;  // the page an "[endpage]" would end
    const auto tag_bytes = [](const char *p) { return bytes_equal(p, '[') | bytes_equal(p, '='); };
    each_script_line(text, tag_bytes, [&](std::int64_t number, std::string_view line) {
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
        }
    });
    index.sorted.resize(index.pages.size());
    std::iota(index.sorted.begin(), index.sorted.end(), std::size_t{0});
    std::stable_sort(index.sorted.begin(), index.sorted.end(),
                     [&](std::size_t a, std::size_t b) { return index.pages[a].folded < index.pages[b].folded; });
    for (IndexedLink &link : index.links) {
        if (!link.closed) continue;
        const std::string key = folded(link.target);
        const auto begin = std::lower_bound(index.sorted.begin(), index.sorted.end(), key,
                                            [&](std::size_t page, const std::string &k) { return index.pages[page].folded < k; });
        const auto end = std::partition_point(begin, index.sorted.end(), [&](std::size_t page) {
            return std::string_view(index.pages[page].folded).starts_with(key);
        });
        link.first = static_cast<std::size_t>(begin - index.sorted.begin());
        link.last = static_cast<std::size_t>(end - index.sorted.begin());
    }
    return index;
}

}  // namespace pagelint
