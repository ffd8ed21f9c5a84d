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

/* The most pixels (width times height) one image may have; a file whose
 * header asks for more is refused before anything of its size is allocated,
 * in the way that format refuses a bad header (a panic). The default,
 * 8192 x 8192 = 67,108,864, is four times the largest art the engine is
 * measured with (4096 x 4096) and 256 MB at 32 bits: every real game asset
 * fits, while a few hundred bytes of hostile header cannot ask for gigabytes.
 * A PCX image counts its stored rows, bytes per line with their padding.
 * A game that truly loads larger images raises it before loading them. */
extern int64_t zal_max_pixels;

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
