#pragma once
/* The exports of the kelno8 library. Texts are zero-terminated UTF-8; every
 * buffer belongs to the caller. Call once with Dest NULL to learn *Size (the
 * bytes needed, terminating zero included), then again with a buffer of that
 * size. The result is true when the text was copied into Dest. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KELNO8_EXPORT __attribute__((visibility("default")))

KELNO8_EXPORT bool Kelno8EncodeString(const char *Source, char *Dest, int32_t *Size);
KELNO8_EXPORT bool Kelno8DecodeString(const char *Source, char *Dest, int32_t *Size);

/* Converts the legacy image database in the folder LegacyFolder into the new
 * database file SQLiteFile. True when converted or when there was nothing to
 * do (no legacy tables, or SQLiteFile exists); false when the conversion
 * failed, the reason then written to stderr and no new file left behind. */
KELNO8_EXPORT bool ConvertDBISAMDatabase(const char *LegacyFolder, const char *SQLiteFile);

#ifdef __cplusplus
}
#endif
