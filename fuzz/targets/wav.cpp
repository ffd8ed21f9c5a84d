// Fuzz target "wav": the wave loader on an arbitrary file. Input: the file.
#include "harness.h"
#include "loader_host.h"

namespace fuzz {

void wav(Bytes data) {
    use_mode(0);
    const std::string name = put_file("sound.wav", data);
    guarded([&] {
        const Sample sample(iload_wav(name.c_str()));
        if (sample)
            expect(sample->bits == 8 || sample->bits == 16, "the wave loader made a sample of another width");
    });
}

}  // namespace fuzz
