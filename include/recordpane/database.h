/* The Recordpane engine: database transactions and retrieval. C99.
 *
 * A host opens a transaction on a database and attaches it to objects; their retrieves and updates run on it and
 * neither commit nor roll it back: the host does. Closing a transaction rolls back what was not committed and
 * detaches it from the objects it was attached to. */
#ifndef RECORDPANE_DATABASE_H
#define RECORDPANE_DATABASE_H

#include <stddef.h>
#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A transaction: one connection and its open transaction. Opaque; checked against the open ones on every call. */
typedef struct RPDbTransactionTag* RPDbTransaction;

/* Opens a transaction on a target: "odbc:CONNECTION" (an ODBC connection string), a name ending in ".sql" (a
 * script run into a private in-memory SQLite database), or any other name (a SQLite database file). A file name
 * that does not exist is made into a new, empty database, so a mistyped name opens one: to open only a database
 * that is there, give it as a URI with mode=rw ("file:shop.db?mode=rw"), which fails for a missing file. Answers
 * the transaction, or null: then errorText (when not null) receives the reason, cut to errorCapacity - 1 units and
 * terminated. No password appears in the reason. */
RP_API RPDbTransaction rpOpenTransaction(const RPChar* target, RPChar* errorText, size_t errorCapacity);

/* Makes the changes permanent (rpCommitTransaction) or undoes them (rpRollbackTransaction). Answer 1 on success,
 * 0 when the database failed, -1 for a handle that is not an open transaction. */
RP_API int rpCommitTransaction(RPDbTransaction transaction);
RP_API int rpRollbackTransaction(RPDbTransaction transaction);

/* Closes the transaction, rolling back what was not committed. Answers 1, or -1 for a handle that is not open. */
RP_API int rpCloseTransaction(RPDbTransaction transaction);

/* Attaches the transaction to the object's table; null detaches. Answers 1; -1 for a transaction that is not open,
 * -5 when no live object or the object has no table. */
RP_API int rpSetTransaction(RPObject object, RPDbTransaction transaction);

/* The types of a retrieval argument. RP_ARG_TEXT is a text read as the argument's declared type (ISO forms for
 * dates and times, "." as the decimal point). */
#define RP_ARG_TEXT 0
#define RP_ARG_STRING 1
#define RP_ARG_NUMBER 2
#define RP_ARG_NULL 99

/* One retrieval argument: a text (RP_ARG_TEXT, RP_ARG_STRING), a number (RP_ARG_NUMBER), or null. */
typedef struct RPRetrieveArgument {
  int type;
  const RPChar* text;
  double number;
} RPRetrieveArgument;

/* Retrieves the object's rows with `count` arguments (arguments may be null when count is 0). `redraw` nonzero
 * redraws the display while rows arrive and raises the row-retrieved event. Answers the number of rows (0 for an
 * empty result), -1 on failure, -2 while a retrieve of the object runs (one started from its events), -9 when the
 * host refused at retrieve start, -17 when a web-service source failed (reported through the web-service error
 * event, 1537; the rows stay as they were), -5 when no live object. */
RP_API int32_t rpRetrieveRows(RPObject object, int redraw, const RPRetrieveArgument* arguments, int count);

/* Cancels the object's running retrieve (call it from an event of the retrieve): the fetch stops after the current
 * row and the rows so far stay; an open retrieve-as-needed cursor is closed. Answers 1 when a retrieve was
 * running, 0 when none was, -5 when no live object. */
RP_API int rpDbCancel(RPObject object);

/* The row buffers of an object's table: the rows shown, the rows deleted and not yet updated, the rows a filter
 * left out. */
#define RP_BUFFER_PRIMARY 0
#define RP_BUFFER_DELETED 1
#define RP_BUFFER_FILTERED 2

/* The number of rows in one of the object's row buffers (RP_BUFFER_...); 0 for a buffer the table does not have.
 * Answers -1 for an unknown buffer or an object without a table, -5 when no live object. */
RP_API int32_t rpGetRowCount(RPObject object, int buffer);

/* The argument table of rpDefaultArgs, as bytes: a 16-bit field that is not read, the signed 16-bit argument count,
 * then one entry of RP_DEFAULT_ARG_ENTRY_SIZE bytes per argument in argument order, holding the name as a
 * terminated UTF-16 text from byte 0 and the type code as one byte at RP_DEFAULT_ARG_TYPE_AT. Type codes (in pairs
 * that behave alike): 1, 2 and 11, 12 numbers; 3, 4 strings; 5, 6 date-times; 7, 8 dates; 9, 10 times. */
#define RP_DEFAULT_ARG_ENTRY_SIZE 459
#define RP_DEFAULT_ARG_TYPE_AT 258
#define RP_DEFAULT_ARG_TABLE_HEADER 4

/* Makes a statement in which every ":name" reference to a retrieval argument (outside '...' and comments) holds a
 * harmless literal of the argument's type: 0, '0', or the database's literal of 1990-07-14 00:00:00; "TOP 0" after
 * SELECT becomes "TOP 1". `database` writes the date and time literals (null: the standard forms); `pool` is not
 * used. Answers the text (free it with rpDefaultArgsFree or rpStgFree), or null when a reference names no
 * argument, there is no table, or an argument's type is unknown. *unusedArgument (when not null) receives the
 * 0-based index of the first argument the statement does not use, -1 when it uses all, -2 on failure. */
RP_API RPChar* rpDefaultArgs(void* pool, const RPChar* statement, RPDbTransaction database, const void* arguments,
                             int16_t* unusedArgument);
/* Frees a text of rpDefaultArgs; null is ignored. */
RP_API void rpDefaultArgsFree(void* pool, RPChar* text);
/* One result row of rpQueryTransaction: `count` values as texts (a null pointer for a null value): texts as they
 * stand, numbers and decimals in their shortest form with ".", dates and times in ISO form ("2024-01-31 08:05:09"),
 * bytes in hexadecimal. A nonzero answer stops the query. */
typedef int (*RPQueryRowFunc)(void* context, int count, const RPChar* const* values);

/* Runs one SQL statement on the transaction and hands each result row to `row` (which may be null). Answers the
 * number of rows handed over; -1 when the database failed: then errorText (when not null) receives the reason,
 * cut to errorCapacity - 1 units and terminated; -5 for a handle that is not an open transaction. */
RP_API int32_t rpQueryTransaction(RPDbTransaction transaction, const RPChar* sql, RPQueryRowFunc row, void* context,
                                  RPChar* errorText, size_t errorCapacity);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_DATABASE_H */
