// Fuzz target "pagelint": the link checker's passes and report on an
// arbitrary script. Input: the script.
#include "harness.h"

#include "process_file.h"

namespace fuzz {

void pagelint(Bytes data) {
    const std::string name = put_file("script.txt", data);
    guarded([&] { pagelint::process_file(name.c_str()); });
}

}  // namespace fuzz
