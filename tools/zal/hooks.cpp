// The hook the engine modules expect from the program that links them: a
// panic calls it before it reports. zal holds nothing to put away first.
#include <duvazav.h>

extern "C" void osko_userexitfunction(void) {}
