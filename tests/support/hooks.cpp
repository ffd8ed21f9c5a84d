// The host hook that the support library expects; tests can make it panic.
#include <duvazav.h>

#include <cstdio>

bool hook_panics = false;
int hook_calls = 0;

extern "C" void osko_userexitfunction(void) {
    ++hook_calls;
    std::fputs("[hook]\n", stdout);
    if (hook_panics) osko_panic("from the hook", nullptr);
}
