// The objects pass: copy the objects file and re-base the records of its
// "OBJECTS " lump on the way.
#include <resize/objects_pass.h>

#include "failed.h"
#include "safe_output.h"

namespace resize {

namespace {

std::vector<MovedObject> run_pass(const std::string &input, std::optional<ObjectsFile> loaded, Offsets by,
                                  const std::string &output, const Progress &progress) {
    progress("Copying Objects..\n");
    const ObjectsFile objects = loaded ? std::move(*loaded) : ObjectsFile(input);
    SafeOutput out(output);
    progress("Patching copy..\n");
    if (objects.wrong_magic()) {
        // The copy is kept, unpatched, as the lump lookup on it would leave it.
        objects.write_copy(out);
        out.commit();
        fail(wrong_wad_magic(input, objects.magic()));
    }
    std::vector<MovedObject> moved;
    if (objects.has_objects_lump()) {
        moved = objects.write_rebased(by, out);
    } else {
        progress("Bummer.\n");
        objects.write_copy(out);
    }
    out.commit();
    return moved;
}

}  // namespace

std::variant<std::vector<MovedObject>, ResizeError> objects_pass(const std::string &input,
                                                                 std::optional<ObjectsFile> loaded, Offsets by,
                                                                 const std::string &output, const Progress &progress) {
    return result_of<std::vector<MovedObject>>(
        [&] { return run_pass(input, std::move(loaded), by, output, progress); });
}

}  // namespace resize
