// The old rooftops, objects and lightmaps, opened before the questions.
#include "old_files.h"

#include <cstdio>
#include <memory>

namespace resize {

namespace {

struct FileCloser {
    void operator()(FILE *file) const { std::fclose(file); }
};

// iopen would end the run at once on a file it can't open; that is left to
// the plan, so that the messages keep their order.
OpenedFile open_quietly(const std::string &name) {
    const std::unique_ptr<FILE, FileCloser> probe(std::fopen(name.c_str(), "rb"));
    if (!probe) return {name, std::nullopt};
    return {name, open_input(name)};
}

}  // namespace

Stream OpenedFile::take() {
    // Not opened again by name: a file that appeared during the questions is
    // not the map set the run began with.
    if (!stream) osko_panic("iopen: Could not open file", name.c_str());
    Stream opened = std::move(*stream);
    stream.reset();
    return opened;
}

OldFiles open_old_files(const std::string &base) {
    return {open_quietly(base + ".mz2"), open_quietly(base + ".mz1"), open_quietly(base + ".mz3")};
}

}  // namespace resize
