// The empty NOTHING text and the rotation of 25 static scratch buffers that
// the word functions return their copies in.
#include <duvazav.h>

#include <array>

namespace {

constexpr int buffer_count = 25;

std::array<std::array<char, DUVAZAV_TEXT_BUFFER>, buffer_count> buffers;
int last_handed_out = 0;  // the first call hands out buffer 1

}  // namespace

extern "C" {

const char *const NOTHING = "";

char *strLocalBuf(void) {
    last_handed_out = (last_handed_out + 1) % buffer_count;
    char *buffer = buffers[last_handed_out].data();
    buffer[0] = '\0';
    return buffer;
}

}  // extern "C"
