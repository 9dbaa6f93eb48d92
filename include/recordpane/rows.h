/* The Recordpane engine: rows, items and the current cell of a control. C99.
 *
 * Every function takes the control window first; when no object stands behind it the answer is -5. Rows count
 * from 1 and buffers are RP_BUFFER_PRIMARY, RP_BUFFER_DELETED and RP_BUFFER_FILTERED (recordpane/database.h).
 * Columns count from 1; rpGetColumnNumber finds one by name. Item functions answer 0 on success, -1 for a row out
 * of range, -2 for a bad column, -4 for a column whose type does not fit the call, -5 for a bad buffer and -6 for
 * an item that is null (or cannot be given in the asked form).
 *
 * Row operations that have no function here are messages (recordpane/messages.h): RPM_INSERTROW, RPM_DELETEROW,
 * RPM_SETSORT and RPM_SORT, RPM_SETFILTER and RPM_FILTER, RPM_ROWCOUNT, RPM_ACCEPTTEXT and the others. */
#ifndef RECORDPANE_ROWS_H
#define RECORDPANE_ROWS_H

#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Column type codes (rpGetColumnType, rpGetItemType). */
#define RP_TYPE_CHAR 1
#define RP_TYPE_NUMBER 2
#define RP_TYPE_DATETIME 3
#define RP_TYPE_DATE 4
#define RP_TYPE_TIME 5
#define RP_TYPE_TIMESTAMP 6
#define RP_TYPE_DECIMAL 10
#define RP_TYPE_REAL 11
#define RP_TYPE_LONG 12
#define RP_TYPE_ULONG 13

/* A date and time. A date-only value has hour RP_NO_TIME; a time-only value has year RP_NO_DATE. */
#define RP_NO_DATE ((int16_t)-32767)
#define RP_NO_TIME 255
typedef struct RPDateTime {
  uint32_t microseconds;
  int16_t year;  /* minus 1900 */
  uint8_t month; /* 0 to 11 */
  uint8_t day;   /* 1 to 31 */
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
  uint8_t reserved;
} RPDateTime;

/* The number of a column name, 0 when there is none. */
RP_API int rpGetColumnNumber(RPHwnd window, const RPChar* name);
/* The column's type code; 0 for a bad column. */
RP_API int rpGetColumnType(RPHwnd window, int column);
/* The item's type code (that of its column); -2 for a bad column. */
RP_API int rpGetItemType(RPHwnd window, int column);

/* The item as text: a text as it stands, a number or decimal in its shortest form with ".", a date and time as
 * "yyyy-mm-dd hh:mm:ss:ffffff" (the date or time part alone for a date or time column). At most `capacity` units
 * are copied; a shorter text is terminated. `original` nonzero reads the value before its first change. */
RP_API int rpGetItemStringLong(RPHwnd window, int32_t row, int column, RPChar* text, int32_t capacity, int buffer,
                               int original);
/* The units of a text item (0 for null), or the byte size of any other value. */
RP_API int32_t rpGetItemLength(RPHwnd window, int32_t row, int column, int buffer, int original);
RP_API int rpGetItemDouble(RPHwnd window, int32_t row, int column, double* value, int buffer, int original);
RP_API int rpGetItemDateTime(RPHwnd window, int32_t row, int column, RPDateTime* value, int buffer, int original);
/* Column 0: the row's status (0 not modified, 1 data modified, 2 new, 3 new and modified); another column: 1 when
 * the item was modified, else 0. */
RP_API int rpGetItemStatus(RPHwnd window, int32_t row, int column, int buffer);

/* Stores a text into a text column of the Primary buffer; null stores null. */
RP_API int rpSetItemString(RPHwnd window, int32_t row, int column, const RPChar* text);
/* Stores a number into a numeric column of the Primary buffer. */
RP_API int rpSetItemDouble(RPHwnd window, int32_t row, int column, const double* value);
/* Reads the text as the column's type (the forms rpGetItemStringLong gives) and stores it; null stores null. -5 also
 * for a text that is no value of the type; -4 for blob columns. */
RP_API int rpSetItemFromText(RPHwnd window, int32_t row, int column, const RPChar* text, int buffer);

/* Replaces the display format of a shown column: 0; -2 for a column without object; -7 for a format that does not
 * compile (the old one stays). */
RP_API int rpSetColumnFormat(RPHwnd window, int column, const RPChar* format);
/* The code table entry `entry` (from 1) of a column as "display<TAB>value": 0; -2 bad column; -4 no code table; -15
 * no such entry. At most `capacity` units are copied; a shorter text is terminated. */
RP_API int rpGetColumnValue(RPHwnd window, int column, RPChar* text, int capacity, int entry);
/* Sets entry `entry` of a column's code table from "display<TAB>value" (a text without tab is both); one past the
 * last entry or beyond appends. 0; -2 bad column; -15 entry below 1. */
RP_API int rpSetColumnValue(RPHwnd window, int column, const RPChar* text, int entry);
/* Empties a column's code table: 0; -4 bad column; -2 the column has none. */
RP_API int rpResetColumnValues(RPHwnd window, int column);

/* The first row from start to end (either direction, both included) for which the expression is true; 0 when
 * none; -5 for a missing expression or one that does not compile. */
RP_API int32_t rpFind(RPHwnd window, const RPChar* expression, int32_t start, int32_t end);
/* Recomputes the groups and their aggregates: 0. */
RP_API int rpGroupCalc(RPHwnd window);

/* Moves (mode 1) or copies (mode 2) the rows first .. last of a buffer before the row `before` (past the end
 * appends) of a buffer of the control `target`, which may be the same one. Copies are new and modified. 0, also
 * when nothing had to move; -5 for a bad buffer or range, a target whose columns differ, or no object. */
RP_API int32_t rpRowsMove(RPHwnd window, int32_t first, int32_t last, int sourceBuffer, RPHwnd target, int32_t before,
                          int targetBuffer, int mode);
/* Frees the rows first .. last of a buffer without deleting them from the database: 0; -5 for a bad buffer or
 * range. */
RP_API int rpRowsDiscard(RPHwnd window, int32_t first, int32_t last, int buffer);
/* Forgets the deleted rows and takes the current values as the original ones: no row is new or modified. 0. */
RP_API int32_t rpClearOriginalValues(RPHwnd window);

/* The next row after `start` (0 from the first) whose data changed, 0 when none; -5 for a bad buffer or start. */
RP_API int32_t rpGetNextModifiedRow(RPHwnd window, int32_t start, int buffer);
/* The first row from `row` on where a group of `level` (from 1) or an outer one begins; 0 when none. */
RP_API int32_t rpFindGroupChange(RPHwnd window, int32_t row, int level);

/* The first required column that is empty (null; for edit masks and drop-down lists also "null!"), searched from
 * *row (at least 1) and *column on (from the last column, the next row) in RP_BUFFER_PRIMARY or RP_BUFFER_FILTERED;
 * with modifiedOnly nonzero, in modified rows and updatable columns only. *row and *column receive it (both 0 when
 * there is none) and name (when not null) its column name, cut to capacity - 1 units and terminated. 0; -5 for a
 * missing row or column. */
RP_API int rpFindRequired(RPHwnd window, int buffer, int32_t* row, int* column, RPChar* name, int capacity,
                          int modifiedOnly);

/* The current cell: its row and column (column 0 when no column is current). 0; -3 when there is none. */
RP_API int rpGetCurrentRowCol(RPHwnd window, int32_t* row, int* column);
/* The text waiting in the current cell's editor (rpSetCurrentText), copied as rpGetItemStringLong does; its length
 * in units. -3 without a current cell. */
RP_API int32_t rpGetCurrentText(RPHwnd window, RPChar* text, int32_t capacity);
RP_API int32_t rpGetCurrentTextLength(RPHwnd window);

/* Makes a cell current (column 0 moves only the row), asking the host first through its events. The text typed
 * into the old cell is accepted first; when it is refused the cell stays, with the text in its editor. 0 (also when
 * the host or the accept refused); -1 bad row, -2 bad column, -3 not for this object, -4 the column takes no focus. */
RP_API int rpSetCurrentRowCol(RPHwnd window, int32_t row, int column);
/* The current column (flag 0) or its object's id (flag 1); 0 when there is none. */
RP_API int32_t rpGetCurrentCol(RPHwnd window, int flag);
/* Puts a text into the current cell's editor; RPM_ACCEPTTEXT accepts it. 0; -3 when there is no current cell. */
RP_API int rpSetCurrentText(RPHwnd window, const RPChar* text);
/* The window rectangle of the current cell's editor, one pixel wider on each side, into rect[0..3] (left, top,
 * right, bottom): 1; 0 when the cell cannot be edited now (printing, query mode, no current or editable column, a
 * read-only object or grid column, or an edit style whose editor measures itself) and rect is left alone. */
RP_API int rpGetCurrentEditRect(RPHwnd window, int32_t* rect);

/* The current-row indicator: kind 0 none, 1 a focus rectangle, 2 the built-in pointing hand; with a picture name
 * (kind 0 or another kind) that picture. `offset` is its x inside the row (-1 counts as 0). 1; -5 also for the
 * child of a nested report. */
RP_API int rpSetRowIndicator(RPHwnd window, int32_t offset, intptr_t kind, const RPChar* pictureName);
/* Sets the border code (0 to 6) of a column's object: 0; -5 another code; -4 no such column or no object; -7 the
 * code does not compile. */
RP_API int rpSetColumnCode(RPHwnd window, int column, int code);
/* Keeps an argument for the next reset of the rows (RPM_RESETROWS), which clears it: 0. */
RP_API int rpSetRowManagerArg(RPHwnd window, int32_t value);
/* The row (from 1) and the column of the item that the last row-and-column hit test found (rpGetRowColUnderPoint
 * resets it); 0 when it found none. */
RP_API int32_t rpGetHitRow(RPHwnd window);
RP_API int rpGetHitColumn(RPHwnd window);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_ROWS_H */
