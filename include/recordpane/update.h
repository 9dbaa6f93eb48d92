/* The Recordpane engine: writing an object's changes back to its database. C99. */
#ifndef RECORDPANE_UPDATE_H
#define RECORDPANE_UPDATE_H

#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Sends the deletions, insertions and changes of the object's table. On the transaction attached to the object
 * (rpSetTransaction) nothing is committed or rolled back: the host does. Without one the update connects with the
 * table's own connection settings, commits on success and rolls back on failure. keepStatus 0: after success the
 * current values become the original ones and no row is modified. The host's events run meanwhile: update start
 * (1024; a nonzero answer refuses the update), the statement preview (2319) of every statement, the database
 * error (1536) and the update end (1025, after a failure with zero counts). Answers 0 success, -1 failure (no
 * update table, no connection, or a row failed; nothing of the update is kept then), -9 refused at update start,
 * -5 no such object. A table whose changes go to web-service methods calls them row by row instead, with no
 * transaction: a failed call is reported through the web-service error event (1537) and answers -17; the rows
 * written before it are saved and the others stay as they were. */
RP_API int32_t rpUpdateRows(RPObject object, int keepStatus);

#ifdef __cplusplus
}
#endif

#endif
