// Owners for what the loaders take from the support library: an open IFILE
// (closed with iclose) and an M_get block (released with M_free).
#pragma once

#include <duvazav.h>
#include <duvazav_stream.hpp>

#include <memory>

namespace zal::loaders {

using duvazav::Stream;

// iopen never gives none: a file that is neither on disk nor attached panics.
inline Stream open_stream(const char *name) { return Stream(iopen(name)); }

struct BlockReleaser {
    void operator()(void *block) const { M_free(block); }
};
template <class T> using Block = std::unique_ptr<T[], BlockReleaser>;

}  // namespace zal::loaders
