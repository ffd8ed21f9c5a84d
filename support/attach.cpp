// The attachment table: up to 8192 entries kept sorted by name under
// istricmp, searched by binary search, never shrunk.
#include "attach.h"

#include <duvazav.h>

#include <algorithm>
#include <array>
#include <span>

namespace {

constexpr int attach_capacity = 8192;

std::array<ATTACHED_FILE, attach_capacity> attach_table;
int attach_count = 0;

std::span<ATTACHED_FILE> in_use() { return {attach_table.data(), static_cast<size_t>(attach_count)}; }

bool name_before(const ATTACHED_FILE &entry, const char *name) { return istricmp(entry.name, name) < 0; }

}  // namespace

const ATTACHED_FILE *attach_find(const char *name) {
    auto entries = in_use();
    auto it = std::lower_bound(entries.begin(), entries.end(), name, name_before);
    return (it != entries.end() && istricmp(it->name, name) == 0) ? &*it : nullptr;
}

extern "C" int ifile_attach(const char *name, const char *host, int length, int offset) {
    if (attach_find(name)) return 0;  // the first registration stays in force
    if (attach_count == attach_capacity) osko_panic("ifile_attach: Too many files", name);
    // Inserting at the sorted place leaves the table as sorting it again would.
    auto entries = in_use();
    auto at = std::lower_bound(entries.begin(), entries.end(), name, name_before);
    const auto index = at - entries.begin();
    ++attach_count;
    auto grown = in_use();
    std::move_backward(grown.begin() + index, grown.end() - 1, grown.end());
    grown[static_cast<size_t>(index)] = ATTACHED_FILE{name, offset, length, host};
    return 1;
}
