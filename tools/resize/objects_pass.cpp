// The objects pass: copy the objects file and re-base the records of its
// "OBJECTS " lump on the way.
#include "objects_pass.h"

#include "safe_output.h"

#include <zal_maps.h>

#include <cstdio>

void objects_pass(const std::string &input, std::optional<ObjectsFile> loaded, Offsets by, const std::string &output) {
    std::fputs("Copying Objects..\n", stdout);
    const ObjectsFile objects = loaded ? std::move(*loaded) : ObjectsFile(input);
    SafeOutput out(output);
    std::fputs("Patching copy..\n", stdout);
    if (objects.wrong_magic()) {
        // The copy is kept, unpatched, as the lump lookup on it would leave it.
        objects.write_copy(out);
        out.commit();
        RejectWad(objects.magic(), output.c_str());
    }
    if (objects.has_objects_lump()) {
        objects.write_rebased(by, out);
    } else {
        std::fputs("Bummer.\n", stdout);
        objects.write_copy(out);
    }
    out.commit();
}
