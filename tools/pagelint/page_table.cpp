// The page table: collected names sorted by their case-folded bytes, so that
// the names a target leads form one run starting at the target's lower bound.
#include "page_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace pagelint {

std::int64_t pages = 0;
std::vector<std::string> pageindex;

namespace {

unsigned char fold(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

bool folded_less(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return fold(x) < fold(y); });
}

}  // namespace

int stricmp(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) return 1;
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return fold(x) == fold(y); })
               ? 0
               : 1;
}

int find_page(std::string_view target) {
    if (stricmp(target, "exit") == 0) return 1;
    const auto first = std::lower_bound(pageindex.begin(), pageindex.end(), target,
                                        [](const std::string &name, std::string_view t) {
                                            return folded_less(name, t);
                                        });
    return first != pageindex.end() && stricmp(target, *first) == 0 ? 1 : 0;
}

PageTable::PageTable() {
    try {
        if (pages < 0 || static_cast<std::uint64_t>(pages) > pageindex.max_size())
            throw std::bad_alloc();
        pageindex.reserve(static_cast<std::size_t>(pages));
    } catch (const std::bad_alloc &) {
        std::fputs("Could not allocate page index, quitting\n", stdout);
        std::exit(1);
    }
}

PageTable::~PageTable() { std::vector<std::string>().swap(pageindex); }

void PageTable::add(std::string_view name) {
    if (static_cast<std::int64_t>(pageindex.size()) < pages) pageindex.emplace_back(name);
}

void PageTable::sort() { std::sort(pageindex.begin(), pageindex.end(), folded_less); }

}  // namespace pagelint
