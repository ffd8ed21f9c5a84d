// The exit hook that the support library expects from its host.
#include <duvazav.h>

extern "C" void osko_userexitfunction(void) {}
