// The exit hook that the support library expects from its program.
#include <duvazav.h>

extern "C" void osko_userexitfunction(void) {}
