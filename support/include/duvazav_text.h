/* duvazav text functions: words, trimming, numbers and in-place rewrites.
 * Included by <duvazav.h>. */
#ifndef DUVAZAV_TEXT_H
#define DUVAZAV_TEXT_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif /* DUVAZAV_TEXT_H */
