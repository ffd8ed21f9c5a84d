// The page table of the file being checked and the lookup of link targets.
// Names compare ignoring the case of A to Z only; every other byte must match.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pagelint {

// Lines of the current file that declare a page; bounds the table.
extern std::int64_t pages;
// Page names collected from the current file, folded to lower case (A to Z
// only) and sorted once the collecting pass is over.
extern std::vector<std::string> pageindex;

// 0 when a equals b or is a leading part of it, ignoring the case of A to Z;
// otherwise 1. An empty a matches every b.
int stricmp(std::string_view a, std::string_view b);

// 1 when a link target is accepted: a leading part of "exit", or of a page
// name of the current file (both ignoring case); otherwise 0.
int find_page(std::string_view target);

// Holds the table of one file: room for `pages` names from construction, all
// of it released at destruction. Ends the process when the room cannot be had.
class PageTable {
public:
    PageTable();
    ~PageTable();
    PageTable(const PageTable &) = delete;
    PageTable &operator=(const PageTable &) = delete;

    void add(std::string_view name);  // ignored once `pages` names are held
    void sort();                      // call after the last add, before lookups
};

}  // namespace pagelint
