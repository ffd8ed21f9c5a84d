// The old rooftops, objects and lightmaps, opened before the questions.
#include <resize/old_files.h>

#include "failed.h"

#include <cerrno>

namespace resize {

namespace {

// A file that can't be opened is reported by the plan, so that the messages
// keep their order.
OpenedFile open_quietly(const std::string &name) {
    OpenedFile file{name, try_open_input(name)};
    if (!file.stream) file.error = errno;
    return file;
}

}  // namespace

Stream OpenedFile::take() {
    // Not opened again by name: a file that appeared during the questions is
    // not the map set the run began with.
    if (!stream) fail(cannot_open(name, error));
    Stream opened = std::move(*stream);
    stream.reset();
    return opened;
}

OldFiles open_old_files(const std::string &base) {
    return {open_quietly(base + ".mz2"), open_quietly(base + ".mz1"), open_quietly(base + ".mz3")};
}

}  // namespace resize
