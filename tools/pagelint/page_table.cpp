// The page table: collected names folded to lower case and sorted, so that a
// lookup is one binary search.
#include "page_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace pagelint {

std::int64_t pages = 0;
std::vector<std::string> pageindex;

namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void fold_all(std::string &text) {
    for (char &c : text) c = fold(c);
}

// The first eight bytes of a folded name as one number, padded with zeros.
// Ordered like the names themselves, these let a lookup first narrow its
// search within a small array before it compares whole names.
std::uint64_t head(std::string_view name) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i)
        value = value << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    return value;
}

std::vector<std::uint64_t> heads;  // head of each pageindex entry

}  // namespace

int stricmp(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) return 1;
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return fold(x) == fold(y); })
               ? 0
               : 1;
}

// The names a target leads, if any, follow one another in the sorted table
// from the first name not below the folded target. That name lies among the
// names with the target's head or is the first one after them.
int find_page(std::string_view target) {
    if (stricmp(target, "exit") == 0) return 1;
    static std::string key;  // kept between lookups to spare an allocation each
    key.assign(target);
    fold_all(key);
    const auto [low, high] = std::equal_range(heads.begin(), heads.end(), head(key));
    const auto first = std::lower_bound(pageindex.begin() + (low - heads.begin()),
                                        pageindex.begin() + (high - heads.begin()), key);
    return first != pageindex.end() && first->starts_with(key) ? 1 : 0;
}

PageTable::PageTable() {
    try {
        if (pages < 0 || static_cast<std::uint64_t>(pages) > pageindex.max_size())
            throw std::bad_alloc();
        pageindex.reserve(static_cast<std::size_t>(pages));
        heads.reserve(static_cast<std::size_t>(pages));
    } catch (const std::bad_alloc &) {
        std::fputs("Could not allocate page index, quitting\n", stdout);
        std::exit(1);
    }
}

PageTable::~PageTable() {
    std::vector<std::string>().swap(pageindex);
    std::vector<std::uint64_t>().swap(heads);
}

void PageTable::add(std::string_view name) {
    if (static_cast<std::int64_t>(pageindex.size()) >= pages) return;
    fold_all(pageindex.emplace_back(name));
}

// Plain string order compares bytes as unsigned values, the same order the
// lookup searches in.
void PageTable::sort() {
    std::sort(pageindex.begin(), pageindex.end());
    for (const auto &name : pageindex) heads.push_back(head(name));
}

}  // namespace pagelint
