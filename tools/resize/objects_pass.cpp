// The objects pass: copy the objects file and re-base the records of its
// "OBJECTS " lump. The whole file is patched in memory and written once.
#include "objects_pass.h"

#include "safe_output.h"

#include <zal_maps.h>

#include <cstdio>

void objects_pass(const std::string &input, std::optional<ObjectsFile> loaded, Offsets by, const std::string &output) {
    std::fputs("Copying Objects..\n", stdout);
    ObjectsFile objects = loaded ? std::move(*loaded) : ObjectsFile(input);
    SafeOutput out(output);
    std::fputs("Patching copy..\n", stdout);
    if (objects.wrong_magic()) {
        // The copy is kept, unpatched, as the lump lookup on it would leave it.
        out.write(std::as_bytes(objects.bytes()));
        out.commit();
        RejectWad(objects.magic(), output.c_str());
    }
    if (objects.has_objects_lump())
        objects.rebase(by);
    else
        std::fputs("Bummer.\n", stdout);
    out.write(std::as_bytes(objects.bytes()));
    out.commit();
}
