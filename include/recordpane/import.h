/* The Recordpane engine: importing rows, and rows handed over as a table of typed values. C99.
 *
 * An import request is sent with RPM_IMPORTFILE (lParam: the request); a value table with RPM_VALUETABLE
 * (lParam: the table). */
#ifndef RECORDPANE_IMPORT_H
#define RECORDPANE_IMPORT_H

#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The type word of an import request. The high byte names the data (the first bit found in the order TAB, XML,
 * DBF, CSV decides), the low byte the source; RP_IMPORT_BY_EXTENSION alone takes the data kind from the file's
 * extension (.txt, .dbf, .xml, .csv, in any case). A word of only a source bit reads tab-separated text. */
#define RP_IMPORT_CLIPBOARD 0x0001u
#define RP_IMPORT_TEXT 0x0002u
#define RP_IMPORT_BY_EXTENSION 0x0004u
#define RP_IMPORT_FILE 0x0008u
#define RP_IMPORT_TAB 0x0100u
#define RP_IMPORT_DBF 0x0200u
#define RP_IMPORT_XML 0x0400u
#define RP_IMPORT_CSV 0x0800u

/* What to import: a file name, or the text itself for RP_IMPORT_TEXT; the type word; the first and last source
 * rows (last 0 or less: to the end); the first and last source fields of a row; the first column that receives
 * a field. Rows and columns count from 1. RPM_IMPORTFILE answers the number of rows imported, or a negative
 * code: -2 no such file or no clipboard text, -3 a bad request or range, -4 a field the column refused, -5 a
 * dBASE file that cannot be opened, -7 a damaged dBASE file, -8 an unknown extension, -10 an unknown dBASE
 * version, -11 XML that cannot be parsed, -12 an XML import template that cannot be used. */
typedef struct RPImportRequest {
  const RPChar* source;
  uint16_t type;
  int32_t startRow;
  int32_t endRow;
  int16_t startColumn;
  int16_t endColumn;
  int16_t destinationColumn;
} RPImportRequest;

/* A table of typed values: rows of value pointers, one per column, typed by the descriptors' value kinds
 * (1 a terminated UTF-16 text, 2 a double, 3 a date and time, 4 a date, 5 a time (RPValueDateTime), 6 a signed
 * 16-bit number, 7 and 8 a signed 32-bit number). Flags: RP_VALUES_REPLACE resets the rows and checks the columns
 * first; RP_VALUES_LAST brings sorting, grouping and aggregates up to date after this block. RPM_VALUETABLE
 * answers 0, -10 for a value kind that does not fit its column, -11 for a column count that differs, -12 for a
 * date or time text that cannot be read. */
#define RP_VALUES_REPLACE 0x80000000u
#define RP_VALUES_LAST 0x40000000u
/* The low byte of the flags must hold all of these bits: a table without them is refused (answer 0, nothing
 * read). */
#define RP_VALUES_TRANSFER 0x000000C1u

typedef struct RPValueDateTime {
  uint32_t reserved;
  int16_t year;  /* years since 1900 */
  uint8_t month; /* 1 to 12 */
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
  uint8_t unused;
} RPValueDateTime;

typedef struct RPValueDescriptor {
  uint32_t reserved;
  uint16_t kind;
  uint16_t unused;
} RPValueDescriptor;

typedef struct RPValueTable {
  int32_t columnCount;
  int32_t rowCount;
  const void* const* const* rows;
  const RPValueDescriptor* descriptors;
  uint32_t flags;
} RPValueTable;

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_IMPORT_H */
