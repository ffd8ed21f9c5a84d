// libFuzzer's entry point of one target; FUZZ_TARGET names its function.
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::FUZZ_TARGET(fuzz::Bytes(data, size));
    return 0;
}
