/* Blob data objects: a growable byte buffer that begins with a 10-byte header and then holds a sequence of typed
 * values, every number most significant byte first, and an iterator that reads the values back one after another
 * (docs/report-files.md, "Blob data objects"). The change blob travels in this container. C99.
 *
 *   header  the number 10 (16-bit), "MIBLOB", byte 8 (0), flags (1: texts are UTF-16)
 *
 * Each function forwards one operation of its object, which is its first argument. Two are this library's own,
 * beside the operations of the objects: rpMIBlobCreate makes a blob and rpMIBlobRelease lets one go, so that a host
 * can make and free what it reads. Handles are checked on every call: a released blob or iterator is refused (a
 * read answers RP_MIBLOB_E_HANDLE, a length or position 0, an address null) and never touched.
 *
 * A blob's length is the high-water mark of its write position and of every reservation, the header included; it
 * never shrinks. An iterator reads the blob as it was when it was made, holds no reference on it, and reads nothing
 * once the blob is gone. One thread works on a blob and its iterators at a time; a blob's references may be let go
 * from any thread. */
#ifndef RECORDPANE_BLOB_H
#define RECORDPANE_BLOB_H

#include <stdint.h>

#include "recordpane/control.h"
#include "recordpane/rows.h"
#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RPMIBlobTag* RPMIBlob;
typedef struct RPMIBlobIterTag* RPMIBlobIter;

/* Results of the iterator's moves and reads. */
#define RP_MIBLOB_OK 0u
#define RP_MIBLOB_E_SHORT 0x80042801u       /* not enough bytes left, or an offset at or past the end */
#define RP_MIBLOB_E_NOT_UNICODE 0x80042802u /* a text or unit read from a blob whose flags do not mark UTF-16 */
#define RP_MIBLOB_E_HANDLE 0x80070057u      /* no live iterator */

/* ---- The blob ---- */

/* A new blob holding its header only (length 10, write position 10), with one reference. */
RP_API RPMIBlob rpMIBlobCreate(void);
/* Adds a reference: the new count. */
RP_API uint32_t rpMIBlobAddRef(RPMIBlob blob);
/* Drops a reference; the last one destroys the blob. 0 whatever the count. */
RP_API uint32_t rpMIBlobRelease(RPMIBlob blob);
/* The length. */
RP_API uint32_t rpMIBlobGetLength(RPMIBlob blob);
/* A new iterator with one reference, on the header (offset 0). */
RP_API RPMIBlobIter rpMIBlobCreateIterator(RPMIBlob blob);
/* Takes the flags (byte 9) and byte 8 from the header as written, then a new iterator with one reference on the
 * first value (offset 10, where a blob of its header only has nothing left to read). */
RP_API RPMIBlobIter rpMIBlobOpenFromHeader(RPMIBlob blob);
/* Write position back to 10: the values are overwritten from the first on. */
RP_API void rpMIBlobRewind(RPMIBlob blob);
/* rpMIBlobRewind, then rpMIBlobReserve(n). */
RP_API void rpMIBlobRewindAndReserve(RPMIBlob blob, uint32_t n);
/* Write position 0 and header mode 1: a received blob may then be written whole, header included, and its flags
 * taken over with rpMIBlobOpenFromHeader. */
RP_API void rpMIBlobRewindToHeader(RPMIBlob blob);
/* 0 after creation, 1 after rpMIBlobRewindToHeader. */
RP_API int32_t rpMIBlobGetHeaderMode(RPMIBlob blob);
/* Room for n bytes at the write position: the length grows to cover them, the new bytes are zero. */
RP_API void rpMIBlobReserve(RPMIBlob blob, uint32_t n);
/* The address of the write position, after rpMIBlobReserve(n) when n is not 0; the position does not move. The
 * address holds until the blob is next written or released. */
RP_API uint8_t* rpMIBlobGetWritePointer(RPMIBlob blob, uint32_t n);
/* rpMIBlobReserve(n), then moves the write position over the n bytes: 0. */
RP_API int32_t rpMIBlobAdvance(RPMIBlob blob, uint32_t n);

/* Writers: each appends its value at the write position and answers the position after it (0 for a dead blob). */
RP_API uint32_t rpMIBlobPutByte(RPMIBlob blob, uint8_t value);
/* 1 for any value other than 0, else 0. */
RP_API uint32_t rpMIBlobPutBool(RPMIBlob blob, int32_t value);
/* 16-bit values, all three alike. */
RP_API uint32_t rpMIBlobPutChar(RPMIBlob blob, RPChar value);
RP_API uint32_t rpMIBlobPutShort(RPMIBlob blob, int16_t value);
RP_API uint32_t rpMIBlobPutUShort(RPMIBlob blob, uint16_t value);
/* 32-bit values, all three alike. */
RP_API uint32_t rpMIBlobPutLong(RPMIBlob blob, int32_t value);
RP_API uint32_t rpMIBlobPutULong(RPMIBlob blob, uint32_t value);
RP_API uint32_t rpMIBlobPutInt(RPMIBlob blob, int32_t value);
/* The IEEE 754 bit pattern, most significant byte first. */
RP_API uint32_t rpMIBlobPutDouble(RPMIBlob blob, double value);
/* A 32-bit count of units with the terminator, then the units and the terminator; a null text is the count
 * 0xFFFFFFFF alone. */
RP_API uint32_t rpMIBlobPutString(RPMIBlob blob, const RPChar* text);
/* The decimal's eight 16-bit words in memory order, each most significant byte first. */
RP_API uint32_t rpMIBlobPutDecimal(RPMIBlob blob, const RPDecimal* value);
/* From a block that holds a 32-bit length n in machine byte order followed by n bytes: the length as a 32-bit
 * value, then the bytes. */
RP_API uint32_t rpMIBlobPutCountedBytes(RPMIBlob blob, const void* block);
/* The bytes as they stand, no length. */
RP_API uint32_t rpMIBlobPutBytes(RPMIBlob blob, const void* bytes, uint32_t count);
/* 11 bytes: microseconds (32-bit), year (16-bit), then month, day, hour, minute and second. */
RP_API uint32_t rpMIBlobPutDateTime(RPMIBlob blob, const RPDateTime* value);

/* ---- The iterator ----
 * Moves and reads answer RP_MIBLOB_OK or an RP_MIBLOB_E_ code. A read needs its whole size: with fewer bytes left
 * it answers RP_MIBLOB_E_SHORT and does not move (a counted read has consumed its count by then). */

RP_API uint32_t rpMIBlobIterAddRef(RPMIBlobIter iterator);
/* Drops a reference; the last one destroys the iterator (never the blob). 0 whatever the count. */
RP_API uint32_t rpMIBlobIterRelease(RPMIBlobIter iterator);
/* The blob's length when the iterator was made. */
RP_API uint32_t rpMIBlobIterGetLength(RPMIBlobIter iterator);
RP_API uint32_t rpMIBlobIterGetPosition(RPMIBlobIter iterator);
/* The address of the next byte to read; it holds while the blob is not written. */
RP_API const uint8_t* rpMIBlobIterGetPointer(RPMIBlobIter iterator);
/* To an offset below the length. */
RP_API uint32_t rpMIBlobIterSeek(RPMIBlobIter iterator, uint32_t offset);
/* rpMIBlobIterSeek(position + n). */
RP_API uint32_t rpMIBlobIterSkip(RPMIBlobIter iterator, uint32_t n);
/* rpMIBlobIterSeek(10): to the first value. */
RP_API uint32_t rpMIBlobIterReset(RPMIBlobIter iterator);
/* A UTF-16 unit; RP_MIBLOB_E_NOT_UNICODE from a blob whose flags do not mark UTF-16. */
RP_API uint32_t rpMIBlobIterReadChar(RPMIBlobIter iterator, RPChar* value);
/* A text into *text, terminated, to be freed with rpStgFree; a null text gives null. A count the bytes left cannot
 * hold, a count of 0 or a text whose last unit is not 0 is RP_MIBLOB_E_SHORT. `pool` and `group` are not used. */
RP_API uint32_t rpMIBlobIterReadString(RPMIBlobIter iterator, void* pool, void* group, RPChar** text);
RP_API uint32_t rpMIBlobIterReadByte(RPMIBlobIter iterator, uint8_t* value);
/* 1 only for the byte 1, else 0. */
RP_API uint32_t rpMIBlobIterReadBool(RPMIBlobIter iterator, int32_t* value);
RP_API uint32_t rpMIBlobIterReadShort(RPMIBlobIter iterator, int16_t* value);
RP_API uint32_t rpMIBlobIterReadUShort(RPMIBlobIter iterator, uint16_t* value);
RP_API uint32_t rpMIBlobIterReadLong(RPMIBlobIter iterator, int32_t* value);
RP_API uint32_t rpMIBlobIterReadULong(RPMIBlobIter iterator, uint32_t* value);
RP_API uint32_t rpMIBlobIterReadInt(RPMIBlobIter iterator, int32_t* value);
RP_API uint32_t rpMIBlobIterReadDouble(RPMIBlobIter iterator, double* value);
RP_API uint32_t rpMIBlobIterReadDecimal(RPMIBlobIter iterator, RPDecimal* value);
/* A 32-bit length n, then n bytes, into a new block of n + 5 bytes: n in machine byte order, the bytes, and a 0.
 * Free the block with rpStgFree. `pool` and `group` are not used. */
RP_API uint32_t rpMIBlobIterReadCountedBytes(RPMIBlobIter iterator, void* pool, void* group, void** block);
/* n bytes into a new block of n bytes, to be freed with rpStgFree. `pool` and `group` are not used. */
RP_API uint32_t rpMIBlobIterReadBytes(RPMIBlobIter iterator, void* pool, void* group, void** block, uint32_t n);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_BLOB_H */
