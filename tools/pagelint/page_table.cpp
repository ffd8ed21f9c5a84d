// The page table: collected names folded to lower case and sorted, with two
// small arrays of their leading bytes so that a lookup touches little memory.
#include "page_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>

namespace pagelint {

std::int64_t pages = 0;
std::vector<std::string> pageindex;

namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void fold_all(std::string &text) {
    for (char &c : text) c = fold(c);
}

// The first eight bytes of a folded name as one number, padded with zeros.
// Ordered like the names themselves, these let a lookup narrow its search in
// small arrays before it compares whole names.
std::uint64_t head(std::string_view name) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i)
        value = value << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    return value;
}

// Position of the first element of a sorted range that is not below value.
template <class Range, class Value>
std::size_t lower_index(const Range &range, const Value &value) {
    return static_cast<std::size_t>(std::ranges::lower_bound(range, value) - std::ranges::begin(range));
}

constexpr std::size_t stride = 16;
std::vector<std::uint64_t> heads;    // head of each pageindex entry
std::vector<std::uint64_t> strides;  // head of every stride-th entry, small enough to
                                     // stay in the cache

// Index of the first entry whose head is not below h.
std::size_t first_head_not_below(std::uint64_t h) {
    const std::size_t k = lower_index(strides, h);
    if (k == 0) return 0;
    // Entry (k - 1) * stride is below h; entry k * stride, if any, is not.
    const std::size_t from = (k - 1) * stride + 1;
    const std::size_t to = std::min(k * stride, heads.size());
    return from + lower_index(std::span(heads).subspan(from, to - from), h);
}

// Index of the first entry not below key, given that every entry before
// `from` is below it: gallops forward, as the answer is nearly always close.
std::size_t first_name_not_below(std::size_t from, const std::string &key) {
    std::size_t low = from;   // entries before low are below key
    std::size_t high = from;  // next entry to test
    for (std::size_t step = 1; high < pageindex.size() && pageindex[high] < key; step *= 2) {
        low = high + 1;
        high = low + step;
    }
    high = std::min(high, pageindex.size());
    return low + lower_index(std::span(pageindex).subspan(low, high - low), key);
}

}  // namespace

int stricmp(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) return 1;
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return fold(x) == fold(y); })
               ? 0
               : 1;
}

// The names a target leads, if any, follow one another in the sorted table
// from the first name not below the folded target. A name whose head is below
// the target's is below the target, so the search for that name starts at the
// first name whose head is not below.
int find_page(std::string_view target) {
    if (stricmp(target, "exit") == 0) return 1;
    static std::string key;  // kept between lookups to spare an allocation each
    key.assign(target);
    fold_all(key);
    const std::size_t first = first_name_not_below(first_head_not_below(head(key)), key);
    return first < pageindex.size() && pageindex[first].starts_with(key) ? 1 : 0;
}

PageTable::PageTable() {
    try {
        if (pages < 0 || static_cast<std::uint64_t>(pages) > pageindex.max_size())
            throw std::bad_alloc();
        pageindex.reserve(static_cast<std::size_t>(pages));
        heads.reserve(static_cast<std::size_t>(pages));
        strides.reserve(static_cast<std::size_t>(pages) / stride + 1);
    } catch (const std::bad_alloc &) {
        std::fputs("Could not allocate page index, quitting\n", stdout);
        std::exit(1);
    }
}

PageTable::~PageTable() {
    std::vector<std::string>().swap(pageindex);
    std::vector<std::uint64_t>().swap(heads);
    std::vector<std::uint64_t>().swap(strides);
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
    for (std::size_t i = 0; i < heads.size(); i += stride) strides.push_back(heads[i]);
}

}  // namespace pagelint
