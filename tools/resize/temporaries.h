// The temporary files a run has made and not yet moved into place: removed
// when the run ends, however it ends short of a signal that can't be caught,
// and by the handler of an interrupt, which may only use what is safe there.
#pragma once

#include <string>

namespace resize::temporaries {

enum class Added { yes, name_too_long, table_full };

// Registers the file; one that can't be registered is the caller's to remove.
[[nodiscard]] Added add(const std::string &path);
// The file was moved to its name, removed, or is kept on purpose.
void forget(const std::string &path);
// Unlinks every file still registered; safe inside a signal handler.
void remove_all() noexcept;

}  // namespace resize::temporaries
