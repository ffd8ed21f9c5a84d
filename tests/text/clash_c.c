/* A C game source that includes Allegro's header before the engine's: the
 * names strupr, strlwr and itoa must reach the library's functions. */
#include <allegro.h>
#include <zal.h>

#include "clash.h"

_Static_assert(_Generic(&strupr, void (*)(char *) : 1, default : 0), "strupr is the library's");
_Static_assert(_Generic(&strlwr, void (*)(char *) : 1, default : 0), "strlwr is the library's");

void clash_from_c(char *upper, char *lower, char *number) {
    strupr(upper);
    strlwr(lower);
    itoa(-255, number, 10);
}
