/* zal: the engine's shared modules for the game program: map formats, saved
 * records and asset loaders, on top of the support library. */
#ifndef ZAL_H
#define ZAL_H

#include <duvazav.h>

#include "zal_maps.h"
#include "zal_records.h"
#include "zal_loaders.h"

#endif /* ZAL_H */
