/* Map file set and objects container: the WORLD header record of the .map
 * file, the three 40-byte signatures, the WAD lump lookup of the .mz1 file
 * and the OBJECT record. Included by <zal.h>. */
#ifndef ZAL_MAPS_H
#define ZAL_MAPS_H

#include <duvazav.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZAL_SIGNATURE_SIZE 40
#define ZAL_MAP_VERSION 0xF15E0005u
#define ZAL_WORLD_RECORD_SIZE 152
#define ZAL_OBJECT_RECORD_SIZE 220

/* The WAD container of a .mz1 file begins at byte 40; offsets stored in it
 * count from there. */
#define ZAL_WAD_START 40
#define ZAL_WAD_MAGIC 0x44415750u /* "PWAD" */
/* A directory entry: data offset, data size, 8 name bytes. */
#define ZAL_WAD_ENTRY_SIZE 16
/* The "OBJECTS " lump: a record count, a further word, then per object a
 * record and 32 bytes that are never interpreted. */
#define ZAL_OBJECTS_LUMP "OBJECTS "
#define ZAL_OBJECTS_HEAD_SIZE 8
#define ZAL_OBJECT_ENTRY_SIZE 252

/* The length of the map set's base name in a name given for the set: the
 * name without a final ".map" in any letter case. */
size_t zal_map_base_length(const char *name);

/* 38 characters of text, 0x1A, 0x00. */
extern const unsigned char zal_map_signature[ZAL_SIGNATURE_SIZE];      /* .map */
extern const unsigned char zal_rooftop_signature[ZAL_SIGNATURE_SIZE];  /* .mz2 */
extern const unsigned char zal_lightmap_signature[ZAL_SIGNATURE_SIZE]; /* .mz3 */

/* In-memory map header. The runtime words are stored as 0 and left alone on
 * reading; the layers belong to whoever fills the layer fields. */
typedef struct WORLD {
    uint32_t version; /* big-endian in the file */
    int32_t width;    /* columns */
    int32_t height;   /* rows */
    uint16_t *tiles;  /* width x height cells, row-major */
    intptr_t runtime1;
    uint8_t *rooftops; /* width x height bytes */
    intptr_t runtime2;
    uint8_t *lightmaps; /* width x height bytes */
    intptr_t runtime3;
    int32_t kept[4]; /* carried unchanged */
    uint8_t trailing[100];
} WORLD;

void read_WORLD(WORLD *header, IFILE *stream);
void write_WORLD(WORLD *header, IFILE *stream);
/* The bytes write_WORLD writes, into memory. */
void pack_WORLD(const WORLD *header, unsigned char record[ZAL_WORLD_RECORD_SIZE]);

/* In-memory object record: the 220-byte stored record field for field. The
 * reserved words are runtime words: written as 0, left alone on reading. */
typedef struct OBJECT {
    int32_t runtime0; /* word 0 */
    int32_t words1_5[5];
    int32_t x; /* word 6: map column */
    int32_t y; /* word 7: map row */
    int32_t word8;
    int32_t runtime9_11[3];
    int32_t words12_15[4];
    int32_t runtime16_18[3];
    int32_t word19;
    uint16_t shorts[4]; /* words 20 and 21 */
    int32_t runtime22_24[3];
    int32_t words25_34[10];
    int32_t runtime35;
    uint8_t bytes[16]; /* words 36 to 39 */
    int32_t object_id; /* word 40 */
    int32_t words41_48[8];
    int32_t runtime49;
    int32_t word50;
    int32_t runtime51_54[4];
} OBJECT;

void read_OBJECT(OBJECT *object, IFILE *stream);
void write_OBJECT(OBJECT *object, IFILE *stream);
/* The same record moved between OBJECT and its 220 bytes in memory. */
void pack_OBJECT(const OBJECT *object, unsigned char record[ZAL_OBJECT_RECORD_SIZE]);
void unpack_OBJECT(OBJECT *object, const unsigned char record[ZAL_OBJECT_RECORD_SIZE]);

/* Finds the lump of that name (up to 8 bytes, case matters) in the WAD
 * container at byte 40; 1 with the stream at the lump's data, else 0. The
 * first entry of that name wins; a directory cut short by the end of the
 * file ends the search. A lump whose data would begin before the start of
 * the file leaves the stream at the file's end. A wrong magic is reported by
 * RejectWad with the stream's file name. */
int GetWadEntry(IFILE *stream, const char *name);
/* The same lookup on a whole .mz1 file held in memory, reading nothing
 * outside it: 1 with *position the file position of the lump's data (which
 * need not lie inside the image), 0 when there is no such lump, -1 when the
 * word at byte 40 is not the magic (*magic then holds it). */
int FindWadEntry(const unsigned char *image, size_t size, const char *name, int64_t *position, uint32_t *magic);
/* Prints "sig = %x" with the word found and panics naming the file. */
void RejectWad(uint32_t magic, const char *file_name) DUVAZAV_NORETURN;

#ifdef __cplusplus
}
#endif

#endif /* ZAL_MAPS_H */
