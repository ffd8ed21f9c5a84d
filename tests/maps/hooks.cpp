// The host hook the support library's panic calls; the map tests need no more.
#include <duvazav.h>

extern "C" void osko_userexitfunction(void) {}
