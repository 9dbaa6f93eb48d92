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
RP_API RPObject rpLoadFile(const RPChar* file, RPScriptContext* scriptContext);

/* A new object: the child object (a drop-down or nested-report definition) of that name in the report file that
 * `object` was loaded from. Null when the object came from no report file, the file has no such child, or its
 * definition does not compile. */
RP_API RPObject rpLoadRP(RPObject object, const RPChar* name);

/* Replaces the object's rows by the rows saved in a report file, in their three buffers, with their original
 * values. 0; -5 without a live object or a file name; -8 when the file cannot be read, has no rows, or its rows do
 * not fit the object's columns (the object's rows are then those read before the failure). */
RP_API int16_t rpLoadDataFromFile(RPObject object, const RPChar* file);

/* rpLoadDataFromFile for the object of a control window: 0; -5 without a file name or when the window holds no
 * object; -8 as rpLoadDataFromFile. */
RP_API int16_t rpLoadData(const RPChar* file, RPHwnd window);
/* The same for an object: rpLoadDataFromFile with its arguments the other way round. */
RP_API int16_t rpLoadDataProg(const RPChar* file, RPObject object);

/* Saves the rows of the control's object into an existing report file. With a null window, prepares the file for
 * rows instead (an empty data stream). 0; -5 without a file name or when the window holds no object; -8 when the
 * file cannot be read or written. */
RP_API int32_t rpSaveData(const RPChar* file, RPHwnd window);

/* Copies the rows of one report file into another existing one. 0; -5 without either name; -8 on failure, which
 * leaves the destination prepared as rpSaveData with a null window does. */
RP_API int16_t rpSaveDataCopy(const RPChar* destination, const RPChar* source);

/* Adds the child objects of the control's object to a report file saved before. 0; -5; -8. */
RP_API int32_t rpSaveObjects(const RPChar* file, RPHwnd window);

/* Writes the documents of the control's OLE objects into the "olestg" storage of an existing report file, one
 * stream per object, and commits the file. 0; -5 without a file name or when the window holds no object; -8 when
 * the file cannot be opened, has no "olestg", or a document or the file cannot be written. */
RP_API int16_t rpSaveOle(const RPChar* file, RPHwnd window);

/* Gives the object's OLE objects the documents that the "olestg" storage of a report file holds for them. A missing
 * file, object or storage, or a damaged stream, changes nothing. */
RP_API void rpLoadDataOle(const RPChar* file, RPObject object);

/* The version of the rows of a report file (110 for files this engine writes), or -1. */
RP_API int32_t rpGetTqrDataVersion(const RPChar* file);

/* Writes the object's definition alone into a new report file, a compound document: `syntax` as its source text
 * beside the object's compiled form, as rpSaveStorage writes them into a storage. 1; 0 when a stream cannot be
 * written; -1 when the file cannot be made or written; -5 without a file name or a live object. */
RP_API int32_t rpSaveFile(const RPChar* file, const RPChar* syntax, RPObject object);

/* ---- Storages that the host holds ----
 *
 * A storage is a tree of named streams and sub-storages in memory: the root of a report file (written back only by
 * rpCommitStorage) or a memory storage (whose bytes rpStorageImage hands out). The doors below work on it as they
 * work on a report file, but never commit it. A handle lives until rpReleaseStorage and is checked on every call. */
typedef struct RPStorageTag* RPStorageHandle;

/* A new empty storage: for a report file at `file` (the flat form, or a compound document when `compound` is
 * nonzero; nothing is written before rpCommitStorage), or, with a null or empty name, in memory. Null when the file
 * cannot be made. */
RP_API RPStorageHandle rpCreateStorage(const RPChar* file, int compound);
/* The storage of an existing report file in either form, read whole. Null when it cannot be read or is damaged. */
RP_API RPStorageHandle rpOpenStorage(const RPChar* file);
/* A memory storage read from the bytes rpStorageImage handed out. Null when they are damaged. */
RP_API RPStorageHandle rpOpenStorageImage(const void* image, int64_t length);
/* The length of a memory storage's image; when `buffer` is given and `capacity` holds the image, it is copied
 * there. -5 for no live storage, -8 for a storage of a file. */
RP_API int64_t rpStorageImage(RPStorageHandle storage, void* buffer, int64_t capacity);
/* Writes a report file's storage whole over its file, which is replaced only when everything was written. 0; -5
 * for no live storage; -8 when it cannot be written, and for a memory storage. */
RP_API int16_t rpCommitStorage(RPStorageHandle storage);
/* Ends the handle; null and dead handles are ignored. Objects loaded from the storage keep what they need. */
RP_API void rpReleaseStorage(RPStorageHandle storage);

/* A new object read from the storage's definition (its compiled form, else its source text), without its rows.
 * Null when the storage holds none or it does not compile. */
RP_API RPObject rpLoadStorage(RPStorageHandle storage, RPScriptContext* scriptContext);
/* Writes the object's definition into the storage: `syntax` as its source text beside the object's compiled form.
 * 1; 0 when a stream cannot be written; -5 without a live storage or object; -8 when the storage refuses its parts. */
RP_API int16_t rpSaveStorage(RPStorageHandle storage, const RPChar* syntax, RPObject object);
/* Replaces the object's rows by those of the storage, as rpLoadDataFromFile does; with `rowState` nonzero the rows
 * keep their saved states. 0; -5 without a live storage or object; -8 when the storage has no rows or they do not
 * fit the object's columns. */
RP_API int16_t rpLoadDataStorage(RPStorageHandle storage, RPObject object, int rowState);
/* Saves the Primary rows of the control's object (with the rows of its children) into the storage. With a null
 * window, prepares the storage for rows instead (an empty data stream). 0; -5 without a live storage, or when the
 * window holds no object; -8. */
RP_API int16_t rpSaveDataStorage(RPStorageHandle storage, RPHwnd window);
/* Copies the rows of one storage into another, with the children's rows and definitions. 0; -5 without both live
 * storages; -8 on failure, which leaves the destination prepared as rpSaveDataStorage with a null window does. */
RP_API int16_t rpSaveDataCopyStorage(RPStorageHandle destination, RPStorageHandle source);

/* Writes what the window's object holds for its host (the blocks it handed out and has not had back: their count and
 * bytes, then each block's number in the order of hand-outs and its size) to the end of the file `report`, UTF-8, or
 * to the standard error output when `report` is 0. 0; -5 without an object; -1 when the file cannot be written. */
RP_API int16_t rpStorageDump(RPHwnd window, const RPChar* report);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_REPORT_H */
