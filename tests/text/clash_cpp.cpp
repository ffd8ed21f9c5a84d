// A C++ game source that includes Allegro's header before the library's: the
// names strupr, strlwr and itoa must reach the library's functions.
#include <allegro.h>
#include <duvazav.h>

#include "clash.h"

#include <type_traits>

static_assert(std::is_same_v<decltype(&strupr), void (*)(char *)>, "strupr is the library's");
static_assert(std::is_same_v<decltype(&strlwr), void (*)(char *)>, "strlwr is the library's");

void clash_from_cpp(char *upper, char *lower, char *number) {
    strupr(upper);
    strlwr(lower);
    itoa(255, number, 16);
}
