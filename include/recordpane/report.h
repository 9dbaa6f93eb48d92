/* Report files: a Recordpane saved with its rows into a structured storage file, in the engine's flat form or as a
 * compound document (docs/report-files.md), and loaded back. C99.
 *
 * A whole Recordpane is saved with rpSaveRowsToFile (recordpane/window.h) and save type 12. File names are UTF-16
 * and opened as given. Every operation that changes a file writes it whole beside the old one, which it replaces
 * only when everything was written: a failure leaves the old file as it was. */
#ifndef RECORDPANE_REPORT_H
#define RECORDPANE_REPORT_H

#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A new object read from a report file (its definition, without its rows: rpLoadDataFromFile loads them). Null when
 * the file cannot be read, is damaged, or its definition does not compile. */
RP_API RPObject rpLoadFile(const RPChar* file, void* scriptContext);

/* A new object: the child object (a drop-down or nested-report definition) of that name in the report file that
 * `object` was loaded from. Null when the object came from no report file, the file has no such child, or its
 * definition does not compile. */
RP_API RPObject rpLoadRP(RPObject object, const RPChar* name);

/* Replaces the object's rows by the rows saved in a report file, in their three buffers, with their original
 * values. 0; -5 without a live object or a file name; -8 when the file cannot be read, has no rows, or its rows do
 * not fit the object's columns (the object's rows are then those read before the failure). */
RP_API int16_t rpLoadDataFromFile(RPObject object, const RPChar* file);

/* Saves the rows of the control's object into an existing report file. With a null window, prepares the file for
 * rows instead (an empty data stream). 0; -5 without a file name or when the window holds no object; -8 when the
 * file cannot be read or written. */
RP_API int32_t rpSaveData(const RPChar* file, RPHwnd window);

/* Copies the rows of one report file into another existing one. 0; -5 without either name; -8 on failure, which
 * leaves the destination prepared as rpSaveData with a null window does. */
RP_API int16_t rpSaveDataCopy(const RPChar* destination, const RPChar* source);

/* Adds the child objects of the control's object to a report file saved before. 0; -5; -8. */
RP_API int32_t rpSaveObjects(const RPChar* file, RPHwnd window);

/* The version of the rows of a report file (110 for files this engine writes), or -1. */
RP_API int32_t rpGetTqrDataVersion(const RPChar* file);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_REPORT_H */
