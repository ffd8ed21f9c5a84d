// The three passes over a script. Each reads the whole file from its start;
// the collecting and checking passes print their messages and return how
// many errors they found.
#pragma once

#include <cstdint>

#include "page_table.h"
#include "script_file.h"

namespace pagelint {

// Counts the lines that declare a page.
std::int64_t count_pages(ScriptFile &file);

// Fills the table with the names of the declarations that have a closing
// quote and sorts it; reports those without one.
std::int64_t collect_pages(ScriptFile &file, PageTable &table);

// Follows the pages and their links; reports pages ended without a link and
// links that are unclosed or lead nowhere.
std::int64_t check_pages(ScriptFile &file);

}  // namespace pagelint
