// The two passes over a script. Each reads the whole file from its start.
#pragma once

#include <cstdint>
#include <vector>

#include "page_table.h"
#include "script_file.h"

namespace pagelint {

// Counts the lines that declare a page into `pages` and fills the table with
// the names of the declarations that have a closing quote; returns the line
// numbers of those without one, in order, for the report.
std::vector<std::int64_t> collect_pages(ScriptFile &file, PageTable &table);

// Follows the pages and their links; reports pages ended without a link and
// links that are unclosed or lead nowhere. Returns how many errors it found.
std::int64_t check_pages(ScriptFile &file);

}  // namespace pagelint
