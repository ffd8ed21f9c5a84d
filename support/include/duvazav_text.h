/* duvazav text functions: words, trimming, numbers and in-place rewrites.
 * Included by <duvazav.h>. */
#ifndef DUVAZAV_TEXT_H
#define DUVAZAV_TEXT_H

/* Allegro 4's headers turn strupr and strlwr into macros for its own
 * versions (which return char *) on hosts whose C library lacks them. Drop
 * those macros so that a source including <allegro.h> and then this header
 * calls the functions declared here; include this header after <allegro.h>.
 * The library declares no stricmp, so Allegro's stricmp is left as it is. */
#undef strupr
#undef strlwr

#ifdef __cplusplus
extern "C" {
#endif

/* Size of one scratch buffer; the longest text kept in one is 4095 bytes. */
#define DUVAZAV_TEXT_BUFFER 4096

/* A null text is taken as the empty text throughout, except by strisnumber,
 * which gives 0 for it. */

/* The empty text that the word functions return for "no such word". Compare
 * results with it by pointer; it is read-only. */
extern const char *const NOTHING;

/* 1 for the white bytes 1 to 32 (control characters and space), else 0;
 * only the low 8 bits of c count. */
int isxspace(int c);

/* The next of 25 static scratch buffers of DUVAZAV_TEXT_BUFFER bytes, in
 * rotation, holding the empty text. A result stays valid while 24 further
 * buffers are handed out. */
char *strLocalBuf(void);

/* Words. strfirst ends its word at the first space only (tabs and line ends
 * stay in it); so do strgetword and strlast, whose words come from strfirst.
 * Every other boundary is a run of white bytes. The word functions look at
 * the whole text whatever its length; a word copied into a scratch buffer
 * longer than 4095 bytes is cut to its first 4095 bytes. */
const char *strfirst(const char *s);          /* NOTHING when s is null, NOTHING, empty,
                                                 begins with a space or a line feed */
const char *strrest(const char *s);           /* pointer into s at its second word, or NOTHING */
const char *strgetword(const char *s, int n); /* word n, counted from 1, or NOTHING */
int strcount(const char *s);                  /* number of words */
const char *strlast(const char *s);           /* the last word, also after leading white bytes */
char *hardfirst(char *s);                     /* cuts s in place to its first word, trimmed */

/* Trims in place: leading spaces (not other white bytes) and all trailing
 * white bytes. Null, NOTHING, texts shorter than 2 bytes and all-white texts
 * stay as they are. */
void strstrip(char *s);

/* Numbers. strgetnumber: the decimal number at the start of s (strtol rules),
 * clamped to the 32-bit range. strisnumber: 1 when every byte is a digit,
 * '+' or '-' (so also for the empty text), else 0. */
int strgetnumber(const char *s);
int strisnumber(const char *s);

/* Writes value in radix 10 ("%d") or 16 ("%x", its 32 bits) into buffer,
 * which holds at least 12 bytes, and returns buffer. Any other radix panics
 * with "itoa() - unsupported radix" and the radix as detail. */
char *itoa(int value, char *buffer, int radix);

/* In-place rewrites: backslashes to slashes; every byte c (low 8 bits) to a
 * space; letter case through the default locale. */
void strslash(char *s);
void strdeck(char *s, int c);
void strupr(char *s);
void strlwr(char *s);

#ifdef __cplusplus
}
#endif

#endif /* DUVAZAV_TEXT_H */
