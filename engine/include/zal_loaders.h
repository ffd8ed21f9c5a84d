/* Asset loaders for the game program: CEL, PCX and JPEG images and
 * lightmaps as Allegro bitmaps, RIFF WAVE files as Allegro samples. */
#ifndef ZAL_LOADERS_H
#define ZAL_LOADERS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Allegro's own types; <allegro.h> is needed only to use the results. */
struct BITMAP;
struct SAMPLE;

/* Set by the game before it loads anything: the colour depth it gave
 * Allegro, and the pixel value at that depth that marks transparency. */
extern int32_t zal_bpp;
extern int32_t zal_transparent;

/* A CEL, PCX or JPEG image at the current colour depth, chosen by the first
 * of ".cel", ".pcx", ".jpg", ".CEL", ".PCX", ".JPG" found in the name; a null
 * pointer for a name with none of them. Every other failure is a panic. */
struct BITMAP *iload_bitmap(const char *name);

/* A CEL file's pixels as an 8-bit bitmap of light values, 0 raised to 1. */
struct BITMAP *load_lightmap(const char *name);

/* An 8 or 16-bit PCM wave file as a sample, or a null pointer for a file
 * it cannot use. */
struct SAMPLE *iload_wav(const char *name);

#ifdef __cplusplus
}
#endif

#endif /* ZAL_LOADERS_H */
