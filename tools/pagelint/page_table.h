// The page table of the file being checked and the lookup of link targets.
// Names compare ignoring the case of A to Z only; every other byte must match.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pagelint {

// Lines of the current file that declare a page.
extern std::int64_t pages;

// Page names collected from the current file, folded to lower case (A to Z
// only), held one after another in `text`, each followed by a line end (no
// name holds one: names are cut from within a line); `starts` holds where
// each begins. Sorted in byte order once the collecting pass is over.
struct PageIndex {
    std::string text;
    std::vector<std::uint64_t> starts;

    std::size_t size() const { return starts.size(); }
    std::string_view name(std::size_t i) const {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        return std::string_view(text).substr(starts[i], end - starts[i] - 1);
    }
};
extern PageIndex pageindex;

// 0 when a equals b or is a leading part of it, ignoring the case of A to Z;
// otherwise 1. An empty a matches every b.
int stricmp(std::string_view a, std::string_view b);

// The page lookup, for many link targets at once: accepted[i] is 1 when
// targets[i] is a leading part of "exit" or of a page name of the current
// file (both ignoring case), else 0. The memory reads of the lookups overlap
// instead of waiting one after another. Targets hold no line end or NUL.
void find_pages(std::span<const std::string_view> targets, std::span<char> accepted);

// Thrown when the page table cannot get the memory it needs.
struct PageIndexFull {};

// Holds the table of one file, all of it released at destruction.
class PageTable {
public:
    PageTable() = default;
    ~PageTable();
    PageTable(const PageTable &) = delete;
    PageTable &operator=(const PageTable &) = delete;

    void add(std::string_view name);  // throws PageIndexFull when out of room
    void sort();                      // after the last add, before lookups; may throw PageIndexFull

private:
    void build();                     // sort's work; throws std::bad_alloc
};

}  // namespace pagelint
