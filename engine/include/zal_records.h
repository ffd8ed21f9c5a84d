/* Saved records: the STATS record with its owner reference and the FUNCS
 * function-binding record, each with the older form read for old data.
 * Included by <zal.h>. */
#ifndef ZAL_RECORDS_H
#define ZAL_RECORDS_H

#include <duvazav.h>
#include <stdint.h>

#include "zal_maps.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZAL_STATS_RECORD_SIZE 68
#define ZAL_OLDSTATS_RECORD_SIZE 88
#define ZAL_FUNCS_RECORD_SIZE 828
#define ZAL_OLDFUNCS_RECORD_SIZE 716

/* In the file the owner is stored as its object_id (0 for none) and turned
 * back into an object through find_id on reading. */
typedef struct STATS {
    int32_t words0_11[12];
    OBJECT *owner;
    int32_t words13_14[2];
} STATS;

/* One of the six entries at offset 168. */
typedef struct FUNCS_ENTRY {
    int32_t value;
    int32_t runtime;
    uint8_t block[32];
} FUNCS_ENTRY;

/* The function-binding record, field for field as stored; fields are named
 * by their file offset. Blocks are moved byte for byte. The runtime fields
 * belong to the running program: written as 0, left alone on reading. */
typedef struct FUNCS {
    uint8_t block0[32];
    int32_t int32;
    int32_t runtime36;
    uint8_t block40[128];
    FUNCS_ENTRY entries[6];
    uint8_t blocks408[7][32];
    int32_t int632;
    uint8_t block636[32];
    int32_t runtime668;
    int32_t int672;
    uint8_t block676[32];
    int32_t int708;
    int32_t runtime712;
    /* The older form ends here; reading it leaves the rest untouched. */
    uint8_t block716[32];
    int32_t int748;
    int32_t runtime752;
    uint8_t block756[32];
    int32_t runtime788;
    uint8_t block792[32];
    int32_t runtime824;
} FUNCS;

/* Each moves one record from the stream's current position and leaves the
 * stream just after it. A short file leaves in the remaining fields what the
 * stream's integer and block reads give at its end. */
void read_STATS(STATS *stats, IFILE *stream);
void write_STATS(STATS *stats, IFILE *stream);
void read_OLDSTATS(STATS *stats, IFILE *stream); /* words 6 and 7 stored as 16 bits */
void read_FUNCS(FUNCS *funcs, IFILE *stream);
void write_FUNCS(FUNCS *funcs, IFILE *stream);
void read_OLDFUNCS(FUNCS *funcs, IFILE *stream);

/* Defined by the host program: the object whose object_id is owner_id (never
 * 0), or a null pointer. Called once per record read with a non-zero owner;
 * a miss logs "Can't find owner_id %x" through ilog_quiet and leaves the
 * record without an owner. */
OBJECT *find_id(int32_t owner_id);

#ifdef __cplusplus
}
#endif

#endif /* ZAL_RECORDS_H */
