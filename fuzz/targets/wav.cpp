// Fuzz target "wav": the wave loader on an arbitrary file. Input: the file.
#include "harness.h"
#include "loader_host.h"

namespace fuzz {

void wav(Bytes data) {
    use_mode(0);
    const std::string name = put_file("sound.wav", data);
    guarded([&] {
        const Sample sample(iload_wav(name.c_str()));
        if (!sample) return;
        expect(sample->bits == 8 || sample->bits == 16, "the wave loader made a sample of another width");
        const size_t bytes = static_cast<size_t>(sample->len) * (sample->stereo ? 2 : 1) * (sample->bits / 8);
        expect(bytes <= data.size(), "the wave loader made a sample longer than the file");
    });
}

}  // namespace fuzz
