// The three old files after the tile grid, opened together with it before
// the first question, so that a run reads the map set as it was then
// whatever another run makes of the names during the questions. Their checks
// come later, in the plan, where the run has always reported them.
#pragma once

#include <resize/input_file.h>

#include <optional>
#include <string>

namespace resize {

// An old file by name, open unless it could not be opened.
struct OpenedFile {
    std::string name;
    std::optional<Stream> stream;
    int error = 0;  // why it could not be opened

    // The stream; a file that could not be opened fails with cannot_open.
    Stream take();
};

struct OldFiles {
    OpenedFile rooftops, objects, lightmaps;
};

OldFiles open_old_files(const std::string &base);

}  // namespace resize
