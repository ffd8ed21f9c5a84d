// Inside the resize core a failure unwinds to the public function that
// began the work, which hands it back as a value: the steps between need no
// check at every call, and nothing of it leaves the core as an exception.
#pragma once

#include <resize/resize_error.h>

#include <optional>
#include <utility>
#include <variant>

namespace resize {

struct Failed {
    ResizeError error;
};

[[noreturn]] inline void fail(ResizeError error) { throw Failed{std::move(error)}; }

// The failure the work met, if any.
template <typename Work> std::optional<ResizeError> failure_of(Work &&work) {
    try {
        work();
    } catch (Failed &f) {
        return std::move(f.error);
    }
    return std::nullopt;
}

// What the work gives, or the failure it met.
template <typename T, typename Work> std::variant<T, ResizeError> result_of(Work &&work) {
    try {
        return work();
    } catch (Failed &f) {
        return std::move(f.error);
    }
}

}  // namespace resize
