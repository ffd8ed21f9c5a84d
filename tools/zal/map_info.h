// The two renderings of a map set's inspection for `zal map info`: text for
// people and one JSON document for scripts; a pending journal comes first
// in both, as the files may be those of a run cut off half-way.
#pragma once

#include "map_report.h"

#include <resize/recovery.h>

#include <optional>
#include <string>

namespace zal {

// A journal of an interrupted resize found beside the set, by its base name.
struct PendingInfo {
    std::string base;
    resize::PendingJournal journal;
};

std::string map_info_text(const mapset::MapReport &report, const std::optional<PendingInfo> &pending);
std::string map_info_json(const mapset::MapReport &report, const std::optional<PendingInfo> &pending);

}  // namespace zal
