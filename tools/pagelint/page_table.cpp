// The page table: collected names folded to lower case and sorted, a hash
// table of the whole names for the common lookup of a declared name, and the
// names' leading bytes in one small array for the search of a leading part.
#include "page_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>

namespace pagelint {

std::int64_t pages = 0;
std::vector<std::string> pageindex;

namespace {

char fold(char c) { return static_cast<unsigned char>(c - 'A') < 26 ? static_cast<char>(c - 'A' + 'a') : c; }

void fold_all(std::string &text) {
    for (char &c : text) c = fold(c);
}

// The first 16 bytes of a folded name as two numbers, padded with zeros.
// Ordered like the names themselves (a name below another never has a
// greater head), these let a lookup narrow its search in one small array
// before it compares whole names.
using Head = std::array<std::uint64_t, 2>;

Head head(std::string_view name) {
    Head value{};
    for (std::size_t i = 0; i < 16; ++i)
        value[i / 8] = value[i / 8] << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    return value;
}

std::uint64_t hash(std::string_view name) {
    std::uint64_t h = name.size();
    for (std::size_t i = 0; i < name.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + i, std::min<std::size_t>(8, name.size() - i));
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
    }
    // Every bit of the words reaches the low bits that pick the slot.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

std::vector<Head> heads;  // head of each pageindex entry

// Open addressing over the names: each slot holds the index of a name + 1
// (0 when empty) and a part of its hash, so that most probes compare no name.
struct Slot {
    std::uint32_t check;
    std::uint32_t name;
};
std::vector<Slot> slots;

std::uint32_t check_of(std::uint64_t h) { return static_cast<std::uint32_t>(h >> 32); }

bool is_a_name(const std::string &key) {
    const std::uint64_t h = hash(key);
    for (std::size_t i = h & (slots.size() - 1);; i = (i + 1) & (slots.size() - 1)) {
        const Slot slot = slots[i];
        if (slot.name == 0) return false;
        if (slot.check == check_of(h) && pageindex[slot.name - 1] == key) return true;
    }
}

void index_names() {
    std::size_t size = 2;
    while (size < 2 * pageindex.size()) size *= 2;
    slots.assign(size, Slot{0, 0});
    for (std::size_t n = 0; n < pageindex.size(); ++n) {
        const std::uint64_t h = hash(pageindex[n]);
        std::size_t i = h & (size - 1);
        while (slots[i].name != 0) i = (i + 1) & (size - 1);
        slots[i] = {check_of(h), static_cast<std::uint32_t>(n + 1)};
    }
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
    return low + static_cast<std::size_t>(
                     std::lower_bound(pageindex.begin() + static_cast<std::ptrdiff_t>(low),
                                      pageindex.begin() + static_cast<std::ptrdiff_t>(high), key) -
                     (pageindex.begin() + static_cast<std::ptrdiff_t>(low)));
}

// The names a folded key leads, if any, follow one another in the sorted
// table from the first name not below the key. A name whose head is below
// the key's is below the key, so the search starts at the first name whose
// head is not below.
bool leads_a_name(const std::string &key) {
    const auto from = static_cast<std::size_t>(std::lower_bound(heads.begin(), heads.end(), head(key)) - heads.begin());
    const std::size_t first = first_name_not_below(from, key);
    return first < pageindex.size() && pageindex[first].starts_with(key);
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
    static std::string key;  // kept between lookups to spare an allocation each
    key.assign(target);
    fold_all(key);
    return is_a_name(key) || leads_a_name(key) ? 1 : 0;
}

PageTable::PageTable() {
    try {
        if (pages < 0 || static_cast<std::uint64_t>(pages) > pageindex.max_size() ||
            static_cast<std::uint64_t>(pages) >= std::uint64_t{1} << 31)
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
    std::vector<Head>().swap(heads);
    std::vector<Slot>().swap(slots);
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
    index_names();
}

}  // namespace pagelint
