// Writing a whole map set from its files' bytes through the resizer's own
// outputs and switch.
#include <resize/write_set.h>

#include <resize/names.h>

#include "failed.h"
#include "safe_output.h"
#include "set_switch.h"

#include <cstddef>
#include <span>

namespace resize {

std::optional<ResizeError> write_map_set(const std::string &base, const std::array<std::string_view, 4> &files) {
    SafeOutput::hold_moves();
    auto failure = failure_of([&] {
        for (size_t i = 0; i < files.size(); ++i) {
            SafeOutput out(base + map_extensions[i]);
            out.write(std::as_bytes(std::span(files[i])));
            out.commit();
        }
        switch_map_set(base);
    });
    if (failure) SafeOutput::drop_held();
    return failure;
}

}  // namespace resize
