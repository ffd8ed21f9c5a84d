// An open IFILE with an owner: closed with iclose when its owner goes, on
// every path out of the code that opened it.
#pragma once

#include <duvazav.h>

#include <memory>

namespace duvazav {

struct StreamCloser {
    void operator()(IFILE *stream) const { iclose(stream); }
};
using Stream = std::unique_ptr<IFILE, StreamCloser>;

}  // namespace duvazav
