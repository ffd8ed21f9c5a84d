/* duvazav: the engine's support library. Bootlog, panic reporting, checked
 * allocation, IFILE streams with byte-order-aware integer I/O, attached files,
 * case-insensitive comparison and the text functions. Usable from C and C++. */
#ifndef DUVAZAV_H
#define DUVAZAV_H

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DUVAZAV_NORETURN __attribute__((noreturn))
#define DUVAZAV_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define DUVAZAV_NORETURN
#define DUVAZAV_PRINTF(f, a)
#endif

/* Exported byte-wide switches, set by the host program. */
extern unsigned char ilog_nopanic; /* panics end the process silently */
extern unsigned char ilog_logoff;  /* ilog_text and ilog_quiet do nothing */

/* Bootlog: a text file reopened, appended to and closed for every message.
 * The names are kept as pointers and must stay valid until ilog_stop. */
void ilog_start(const char *logfile, const char *backupfile);
void ilog_stop(void);
void ilog_text(const char *format, ...) DUVAZAV_PRINTF(1, 2);
void ilog_quiet(const char *format, ...) DUVAZAV_PRINTF(1, 2);

/* Panic family: the one fatal error path of the engine modules. */
void osko_panic(const char *message, const char *detail) DUVAZAV_NORETURN;
void osko_safepanic(const char *message, const char *detail) DUVAZAV_NORETURN;
void osko_superpanic(void);
void osko_complain(const char *message);
const char *osko_get_version(void);
/* Defined by the host program; osko_panic calls it before it reports. */
void osko_userexitfunction(void);

/* Checked allocation: zero-filled blocks, one spare element past the request;
 * never returns a null pointer. */
void M_init(void);
void M_term(void);
void *M_get(int quantity, int size);
void M_free(void *block);
void *M_get_log(int quantity, int size, int line, const char *file);
void M_free_log(void *block, int line, const char *file);
int M_chk(void);

/* A stream over a plain file or an attached file; positions count from origin. */
typedef struct IFILE {
    int32_t length; /* logical length, fixed when opened (0 for write streams) */
    int32_t origin; /* offset of the logical file inside the physical file */
    char *name;     /* owned copy of the physical file's name */
    FILE *fp;
} IFILE;

IFILE *iopen(const char *name);
IFILE *iopen_write(const char *name);
void iclose(IFILE *stream);
int iread(void *buffer, int count, IFILE *stream);
int iwrite(const void *buffer, int count, IFILE *stream);
int itell(IFILE *stream);
int iseek(IFILE *stream, int offset, int whence);
int ieof(IFILE *stream);
int ifilelength(IFILE *stream);
int iexist(const char *name);
int ifile_attach(const char *name, const char *host, int length, int offset);

/* Platform helpers. glibc declares getw and putw with these same signatures;
 * the library's own definitions take their place in a program that links it. */
int filelength(int fd);
int getw(FILE *stream);
int putw(int value, FILE *stream);

/* Integer I/O. _native: host order (least significant byte first on every
 * supported host); _reverse: most significant byte first. At end of file
 * igetc gives 255 and the reverse forms read each missing byte as 0xFF; a
 * short native read gives 0xFF for the bytes it missed, and igetl_native
 * (through getw) gives -1. */
int igetc(IFILE *stream);
int igetsh_native(IFILE *stream);
int igetsh_reverse(IFILE *stream);
int32_t igetl_native(IFILE *stream);
int32_t igetl_reverse(IFILE *stream);
int64_t igetll_native(IFILE *stream);
int64_t igetll_reverse(IFILE *stream);
int iputc(int value, IFILE *stream);
int iputsh_native(int value, IFILE *stream);
int iputsh_reverse(int value, IFILE *stream);
int iputl_native(int32_t value, IFILE *stream);
int iputl_reverse(int32_t value, IFILE *stream);
int iputll_native(int64_t value, IFILE *stream);
int iputll_reverse(int64_t value, IFILE *stream);

/* Case-insensitive comparison; 666 when either text is a null pointer.
 * istricmp_fuzzy: a '*' at the first difference matches the rest. */
int istricmp(const char *a, const char *b);
int istricmp_fuzzy(const char *a, const char *b);

#ifdef __cplusplus
}
#endif

#include "duvazav_text.h"

#endif /* DUVAZAV_H */
