/* The call-in tables through which a host's run-time drives a Recordpane: the semantic functions (the script
 * language's methods of a Recordpane) and the external functions (further engine services). C99. They run on the
 * engine's one thread (recordpane/recordpane.h): from another thread a handle names no live object.
 *
 * Each factory hands out an interface: a struct whose first member points to a table of typed functions, called
 * with the interface as their first argument. An interface keeps no state, so one serves any number of objects; the
 * host releases it through its first slot (Release). Slot N of a table lies N pointers into it.
 *
 * Conventions of the semantic slots: the handle (an object, or the control window that shows one) is checked on
 * every call. When it names no live object with its presentation, the slot writes -13 into its out value (its last
 * argument) and returns 0; where a slot's comment says "no object: 0" it returns 0 and writes nothing. Otherwise it
 * returns 1 and the operation's result (16-bit results sign-extended) goes to the out value. Slots that mirror a
 * flat export pass the export's arguments and report the export's result. For the rich-text presentation, slots
 * marked "redirect" send the control message of the same operation to the rich-text window and report its answer.
 *
 * Buffers that a slot fills without being given a capacity must hold the published size in units
 * (RP_CALLIN_TEXT_UNITS, RP_CALLIN_SAVE_NAME_UNITS); the engine cuts to that size - 1 and terminates. */
#ifndef RECORDPANE_CALLIN_H
#define RECORDPANE_CALLIN_H

#include <stdint.h>

#include "recordpane/control.h"
#include "recordpane/database.h"
#include "recordpane/generation.h"
#include "recordpane/import.h"
#include "recordpane/recordpane.h"
#include "recordpane/report.h"
#include "recordpane/richtext.h"
#include "recordpane/rows.h"
#include "recordpane/script.h"
#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The size, in units, of the buffers that the slots without a capacity fill. */
#define RP_CALLIN_TEXT_UNITS 512
#define RP_CALLIN_SAVE_NAME_UNITS 256

/* The out value of a handle that names no live object. */
#define RP_CALLIN_NO_OBJECT (-13)

typedef struct IKF_RP_SemanticFunctions IKF_RP_SemanticFunctions;
typedef struct IKF_RP_ExternalFunctions IKF_RP_ExternalFunctions;

/* The host's resource callback: resolves a file or picture name into `buffer` (capacity units, zero-filled);
 * non-zero means the buffer holds the name to use. */
typedef int32_t (*RPResourceCallback)(const RPChar* name, RPChar* buffer, int32_t capacity, int32_t reserved,
                                      int32_t kind);
/* The host's service callback. */
typedef intptr_t (*RPHostServiceCallback)(RPObject object, int32_t request, intptr_t value);
/* The host's web-service callback: an answer above 0 with a non-zero *value supplies the value. */
typedef int32_t (*RPWebServiceCallback)(RPObject object, intptr_t request, intptr_t* value);
/* The host's criteria callback: offered the statement of a retrieve whose columns ask for criteria, in place of the
 * criteria dialog. An answer above 0 with *replacement set makes that text (the host's; the engine copies it) the
 * statement; any other answer retrieves nothing. */
typedef int32_t (*RPCriteriaCallback)(RPObject object, const RPChar* statement, RPChar** replacement);

/* The connection settings of a web-service source (slot 192), for its retrieval: a null text keeps what an earlier
 * record set. text1 the service's address; text2 and text3 user and password, sent with the first request when
 * flag is 1; text7, number1, text8 and text9 a proxy (host, port, user, password); number2 the time-out of a call
 * in seconds (0: 30). texts 4 to 6 are not taken by the service engine: giving one makes the retrieve fail. */
typedef struct RPWSConnectionInfo {
  const RPChar* text1;
  int32_t flag;
  const RPChar* text2;
  const RPChar* text3;
  const RPChar* text4;
  const RPChar* text5;
  const RPChar* text6;
  const RPChar* text7;
  uint16_t number1;
  const RPChar* text8;
  const RPChar* text9;
  int32_t number2;
} RPWSConnectionInfo;

/* ---- Semantic functions ---- */

typedef struct IKF_RP_SemanticFunctionsTable {
  /* 0: releases the interface; 1 (also for null). */
  int32_t (*Release)(IKF_RP_SemanticFunctions* self);
  int32_t (*AcceptText)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out); /* redirect */
  int32_t (*rpResetColumnValues)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t column, int32_t* out);
  /* errorText holds RP_CALLIN_TEXT_UNITS units or is null; the new object into *out. */
  int32_t (*rpCompile)(IKF_RP_SemanticFunctions* self, const RPChar* syntax, RPChar* errorText, RPObject* out);
  int32_t (*CreateFromResultSet)(IKF_RP_SemanticFunctions* self, RPHwnd window, RPObject object, void* resultSet,
                                 RPObject* newObject, int32_t* out);
  /* 5: no window: 0. */
  int32_t (*CrosstabDialog)(IKF_RP_SemanticFunctions* self, RPHwnd window, int32_t* out);
  int32_t (*DescribeByHwnd)(IKF_RP_SemanticFunctions* self, RPHwnd window, const RPChar* request, RPChar** out);
  /* 7: the answer (free with rpStgFree); no object: 0. */
  int32_t (*rpDescribe)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* request, RPChar** out);
  int32_t (*rpFind)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* expression, int32_t start,
                    int32_t end, int32_t* out);
  int32_t (*rpFindGroupChange)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t level,
                               int32_t* out);
  /* 10: name holds RP_CALLIN_TEXT_UNITS units; 0 without out. */
  int32_t (*rpFindRequired)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t buffer, int32_t* row,
                            int32_t* column, RPChar* name, int32_t mode, int32_t* out);
  int32_t (*GetResultSet)(IKF_RP_SemanticFunctions* self, RPObject object, int16_t buffer, void** resultSet,
                          int32_t* out);
  int32_t (*SendResultSetToServer)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t buffer, int32_t* out);
  /* 13, 14: "name\tnumber" into text (RP_CALLIN_TEXT_UNITS units); 0 for window 0, else 1. */
  int32_t (*rpGetBandUnderMouse)(IKF_RP_SemanticFunctions* self, RPHwnd window, RPChar* text);
  int32_t (*rpGetObjectUnderMouse)(IKF_RP_SemanticFunctions* self, RPHwnd window, RPChar* text);
  /* 15: no object: 0. */
  int32_t (*FindNestedReport)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* name, RPObject* child,
                              RPHwnd* childWindow);
  int32_t (*GetItemStatus)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t column, int32_t buffer,
                           int32_t* out);
  int32_t (*rpGetNextModifiedRow)(IKF_RP_SemanticFunctions* self, RPHwnd window, int32_t start, int32_t buffer,
                                  int32_t* out);
  int32_t (*rpGetNextModifiedRowEx)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t start, int32_t buffer,
                                    int32_t* out);
  /* 19: no object: 0. */
  int32_t (*rpSQLGetSyntax)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar** out);
  /* 20: no object: 0. */
  int32_t (*rpUpdateSQLGetRow)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* row, int16_t* buffer);
  /* 21: the blob belongs to the object (external slots 19 to 21 free it); -13 into rowCount without object. */
  int32_t (*GetChanges)(IKF_RP_SemanticFunctions* self, RPObject object, void** blob, intptr_t ignored,
                        int32_t* rowCount, int32_t* length);
  int32_t (*rpGroupCalc)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out);
  /* 23: -13 into result without object. */
  int32_t (*SaveStateToBlob)(IKF_RP_SemanticFunctions* self, RPObject object, void** image, int32_t* result,
                             int32_t* length);
  int32_t (*GetRowId)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t buffer, int32_t* out);
  int32_t (*GetRowFromRowId)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t id, int32_t buffer, int32_t* out);
  int32_t (*ModifyByHwnd)(IKF_RP_SemanticFunctions* self, RPHwnd window, const RPChar* request, RPChar** out);
  /* 27: the error text or null (free with rpStgFree); no object: 0. */
  int32_t (*rpModify)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* request, RPChar** out);
  int32_t (*rpOleActivateItem)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t column,
                               int32_t verb, int32_t* out);
  int32_t (*rpClearOriginalValues)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out);
  int32_t (*SetItemStatus)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t column, int32_t buffer,
                           int32_t status, int32_t* out);
  int32_t (*rpPosition)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* objectName,
                        const RPChar* bandName, int32_t toFront, int32_t* out);
  int32_t (*rpSQLSetSyntax)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* statement, int32_t* out);
  int32_t (*rpShareData)(IKF_RP_SemanticFunctions* self, RPObject object, RPObject target, int32_t* out);
  int32_t (*rpShareDataOff)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out);
  int32_t (*rpDBCancel)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out);
  int32_t (*rpGetDBError)(IKF_RP_SemanticFunctions* self, RPObject object, RPChar* buffer, int32_t capacity,
                          int32_t* out);
  int32_t (*DeletedCount)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out); /* redirect */
  int32_t (*DeleteRow)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t buffer,
                       int32_t* out); /* redirect */
  /* 39: through slot 38 with buffer 0; 1. */
  int32_t (*DeleteRowDefault)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t* out);
  /* 40: no out value; no object: 0. */
  int32_t (*Reset)(IKF_RP_SemanticFunctions* self, RPObject object);
  int32_t (*FilteredCount)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out); /* redirect */
  int32_t (*GetColumnGobValue)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t column,
                               int32_t* out);                                             /* redirect */
  int32_t (*GetHitColumn)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out); /* redirect */
  int32_t (*GetHitRow)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out);    /* redirect */
  int32_t (*GetCurrentColByHwnd)(IKF_RP_SemanticFunctions* self, RPHwnd window, int32_t* out);
  int32_t (*rpGetCurrentCol)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out); /* redirect */
  /* 47: the current column's tab id; no object: 0; redirect. */
  int32_t (*rpGetCurrentColEx)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out);
  /* 48: into *buffer; no out value; no object: 0. */
  int32_t (*rpGetColumnFormat)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t column, RPChar** buffer,
                               int32_t capacity);
  int32_t (*GetItemNumberByHwnd)(IKF_RP_SemanticFunctions* self, RPHwnd window, int32_t row, int32_t column,
                                 void* value, int32_t buffer, int32_t original, int32_t* out);
  int32_t (*GetItemDateTime)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t column,
                             RPDateTime* value, int32_t buffer, int32_t original, int32_t* out);
  int32_t (*GetItemDecimal)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t column,
                            RPDecimal* value, int32_t buffer, int32_t original, int32_t* out);
  int32_t (*GetItemDouble)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t column, double* value,
                           int32_t buffer, int32_t original, int32_t* out);
  int32_t (*GetItemDataDefault)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t column,
                                RPChar* text, int32_t capacity, int32_t buffer, int32_t original, int32_t* out);
  int32_t (*GetItemExByHwnd)(IKF_RP_SemanticFunctions* self, RPHwnd window, int32_t row, int32_t column, RPChar* text,
                             int32_t capacity, int32_t buffer, int32_t original, int32_t* out);
  int32_t (*GetItemStringDefault)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t column,
                                  RPChar* text, int32_t capacity, int32_t buffer, int32_t original, int32_t* out);
  /* 56: columns from 1001 are computed fields. */
  int32_t (*GetItemData)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t column, RPChar* text,
                         int32_t capacity, int32_t buffer, int32_t original, int32_t* out, int32_t option);
  int32_t (*GetItemDataEx)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t column, RPChar* text,
                           int32_t capacity, int32_t buffer, int32_t original, int32_t* out);
  int32_t (*GetRow)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out); /* redirect */
  int32_t (*GetSelectedRow)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t start,
                            int32_t* out); /* redirect */
  /* 60: *select receives the statement as a new text of the engine's, which the caller frees with rpStgFree (or
   * external slot 30); null when no statement is answered. */
  int32_t (*GetSQLSelect)(IKF_RP_SemanticFunctions* self, RPObject object, RPChar** select,
                          int32_t* out); /* redirect */
  int32_t (*rpGetCurrentText)(IKF_RP_SemanticFunctions* self, RPObject object, RPChar* buffer, int32_t capacity,
                              int32_t* out);
  int32_t (*rpGetDBvendor)(IKF_RP_SemanticFunctions* self, RPObject object, RPChar* buffer, int32_t capacity,
                           int32_t* out);
  int32_t (*rpGetDBlogid)(IKF_RP_SemanticFunctions* self, RPObject object, RPChar* buffer, int32_t capacity,
                          int32_t* out);
  int32_t (*rpGetDBlogpass)(IKF_RP_SemanticFunctions* self, RPObject object, RPChar* buffer, int32_t capacity,
                            int32_t* out);
  int32_t (*rpGetDBserver)(IKF_RP_SemanticFunctions* self, RPObject object, RPChar* buffer, int32_t capacity,
                           int32_t* out);
  int32_t (*rpGetDBdatabase)(IKF_RP_SemanticFunctions* self, RPObject object, RPChar* buffer, int32_t capacity,
                             int32_t* out);
  int32_t (*rpGetDBuserid)(IKF_RP_SemanticFunctions* self, RPObject object, RPChar* buffer, int32_t capacity,
                           int32_t* out);
  int32_t (*rpGetDBdatabasepass)(IKF_RP_SemanticFunctions* self, RPObject object, RPChar* buffer, int32_t capacity,
                                 int32_t* out);
  int32_t (*rpGetDBparm)(IKF_RP_SemanticFunctions* self, RPObject object, RPChar* buffer, int32_t capacity,
                         int32_t* out);
  int32_t (*rpGetColumnValidation)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t column, RPChar* buffer,
                                   int32_t capacity, int32_t* out);
  /* 71: the entry number before the buffer. */
  int32_t (*rpGetColumnValue)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t column, int32_t entry,
                              RPChar* buffer, int32_t capacity, int32_t* out);
  int32_t (*HasCodeTable)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t column, int32_t* flag, int32_t* out);
  int32_t (*ImportFile)(IKF_RP_SemanticFunctions* self, RPObject object, intptr_t first, RPImportRequest* request,
                        int32_t* out); /* redirect */
  int32_t (*InsertRow)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t before, int32_t level,
                       int32_t* out); /* redirect */
  /* 75: through slot 74 with level 0; 1. */
  int32_t (*InsertRowDefault)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t before, int32_t* out);
  int32_t (*IsRowSelected)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t* out); /* redirect */
  /* 77: no object: 0. */
  int32_t (*rpGetMessageText)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar** out);
  int32_t (*rpSetDetailHeight)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t first, int32_t last,
                               int32_t height, int32_t* out);
  int32_t (*rpSetHTMLAction)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* action, const RPChar* state,
                             int32_t* out);
  int32_t (*Print)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t flags, int32_t* out); /* redirect */
  /* 81: the shared run-time's answer (0); 82: 1. Both keep the last value. */
  int32_t (*SharedCall554)(IKF_RP_SemanticFunctions* self, intptr_t value);
  int32_t (*SharedCall550)(IKF_RP_SemanticFunctions* self, intptr_t value);
  int32_t (*PrintOrProxy)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t flag, int32_t* out); /* redirect */
  int32_t (*MarkPreview)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out);                /* redirect */
  /* 85: no out value: -1 (no object, or a negative answer) or 1. */
  int32_t (*PrintDefault)(IKF_RP_SemanticFunctions* self, RPObject object, intptr_t value);
  int32_t (*rpRowsMove)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t first, int32_t last,
                        int32_t sourceBuffer, RPObject target, int32_t before, int32_t targetBuffer, int32_t mode,
                        int32_t* out);
  int32_t (*RowsDiscardByHwnd)(IKF_RP_SemanticFunctions* self, RPHwnd window, int32_t first, int32_t last,
                               int32_t buffer, int32_t* out);
  int32_t (*rpRowsDiscard)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t first, int32_t last, int32_t buffer,
                           int32_t* out);
  int32_t (*ModifiedCount)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out); /* redirect */
  int32_t (*ReselectRowsByHwnd)(IKF_RP_SemanticFunctions* self, RPHwnd window, int32_t* out);
  int32_t (*ReselectRows)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out);             /* redirect */
  int32_t (*ReselectRow)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t* out); /* redirect */
  int32_t (*rpResetTrans)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out);
  int32_t (*rpRetrieve)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t count,
                        const RPRetrieveArgument* values, int32_t* out); /* redirect */
  int32_t (*ClearInkPictures)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* name, int32_t row,
                              int32_t* out);
  int32_t (*RowCount)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out); /* redirect */
  /* 97: `flags` is the text encoding of the saved text, as RPSaveAsBlock's `encoding` (2 code page 1252, 4 UTF-8,
   * 8 UTF-16 little-endian, 9 UTF-16 big-endian); a type saved as text with 0 or any code that names no encoding
   * fails with -1 and leaves no message. A name longer than RP_CALLIN_SAVE_NAME_UNITS - 1 units is refused with -1. */
  int32_t (*SaveAs)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t type, const RPChar* fileName,
                    int32_t flags, int32_t* out); /* redirect */
  int32_t (*rpSaveAsAscii)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* fileName,
                           const RPChar* separator, const RPChar* quote, const RPChar* lineEnd, int32_t headers,
                           int32_t* out);
  int32_t (*SaveAsAsciiEx)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* fileName,
                           const RPChar* separator, const RPChar* quote, const RPChar* lineEnd, int32_t headers,
                           int32_t mode, int32_t* out);
  int32_t (*InkPicturePosition)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* name, int32_t row,
                                int32_t a, int32_t b, int32_t c, int32_t* out);
  /* 101: *block receives a block that the object keeps for the caller, a 32-bit length and then the item's bytes;
   * the caller frees it with external slot 19 (or 21 or 30 with this object), and the object frees those left
   * when it is destroyed. -1, with a null *block, for an object of no blob column or an empty item. */
  int32_t (*GetItemBlob)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* name, int32_t row, void** block,
                         int32_t* out);
  int32_t (*InkPictureChange)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* name, int32_t row,
                              int32_t a, int32_t b, int32_t c, int32_t* out);
  int32_t (*Scroll)(IKF_RP_SemanticFunctions* self, RPObject object, uint32_t message, int32_t value,
                    int32_t* out); /* redirect */
  int32_t (*SelectRow)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t select,
                       int32_t* out); /* redirect */
  int32_t (*SetColumnCode)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t column, int32_t code,
                           int32_t* out); /* redirect */
  int32_t (*SetCurrentColumnNumberByHwnd)(IKF_RP_SemanticFunctions* self, RPHwnd window, int32_t column, int32_t* out);
  int32_t (*SetCurrentColumnNumber)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t column, int32_t* out);
  int32_t (*SetFilter)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* filter,
                       int32_t* out); /* redirect */
  int32_t (*rpSetColumnFormat)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t column, const RPChar* format,
                               int32_t* out);
  int32_t (*SetChanges)(IKF_RP_SemanticFunctions* self, RPObject object, const void* blob, int32_t length,
                        intptr_t ignored, int32_t* out);
  int32_t (*LoadStateFromBlob)(IKF_RP_SemanticFunctions* self, RPObject old, const void* image, int32_t length,
                               RPStorageHandle* storage, RPObject* newObject, int32_t* out);
  /* 112: a new Recordpane from a state image, on a window that takes the template window's place. */
  int32_t (*CreateRecordpane)(IKF_RP_SemanticFunctions* self, RPObject old, RPHwnd templateWindow, const void* image,
                              int32_t length, int32_t windowless, RPScriptContext* scriptContext, intptr_t hostObject,
                              intptr_t hostValue, RPStorageHandle* storage, RPObject* newObject, RPHwnd* window,
                              int32_t* result);
  int32_t (*SetItemValueDefault)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t type, int32_t row,
                                 int32_t column, const void* value, int32_t* out);
  int32_t (*SetItemValue)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t type, int32_t row, int32_t column,
                          int32_t buffer, const void* value, int32_t* out);
  int32_t (*SetItemFromText)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t column,
                             int32_t buffer, const RPChar* text, int32_t* out);
  int32_t (*SetCurrentRowNumberByHwnd)(IKF_RP_SemanticFunctions* self, RPHwnd window, int32_t row, int32_t* out);
  int32_t (*SetCurrentRowNumber)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row,
                                 int32_t* out); /* redirect */
  int32_t (*SetSQLSelect)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* select,
                          int32_t* out);                                                                 /* redirect */
  int32_t (*SetSort)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* sort, int32_t* out); /* redirect */
  int32_t (*SetColumn)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t column, int32_t row,
                       int32_t* out); /* redirect */
  int32_t (*rpSetCurrentText)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* text, int32_t* out);
  /* 122: *out is the parameter string's result, left alone for a null parameter string. */
  int32_t (*SetDBParameters)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* database,
                             const RPChar* vendor, const RPChar* databasePassword, const RPChar* loginId,
                             const RPChar* loginPassword, const RPChar* server, const RPChar* userId,
                             const RPChar* parameters, int32_t* out);
  int32_t (*rpSetTrans)(IKF_RP_SemanticFunctions* self, RPObject object, RPDbTransaction transaction, int32_t* out);
  int32_t (*rpSetColumnValidation)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t column, const RPChar* rule,
                                   int32_t* out);
  int32_t (*rpSetColumnValue)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t column, const RPChar* entry,
                              int32_t number, int32_t* out);
  int32_t (*Sort)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out); /* redirect */
  int32_t (*Update)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t first, int32_t second,
                    int32_t* out); /* redirect */
  int32_t (*SetRowIndicatorPicture)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* picture,
                                    int32_t offset, int32_t* out);
  int32_t (*SetRowIndicator)(IKF_RP_SemanticFunctions* self, RPObject object, intptr_t kind, int32_t offset,
                             int32_t* out);
  int32_t (*IsItemNull)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t column, int32_t buffer,
                        int32_t original, int32_t* isNull, int32_t* out);
  int32_t (*SetItemNull)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t column, int32_t* out);
  /* 132, 133: text holds RP_CALLIN_TEXT_UNITS units; *out is written only on failure. */
  int32_t (*DescribeObjectByName)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* name, RPChar* text,
                                  int32_t* out);
  int32_t (*DescribeColumnObject)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t column, RPChar* text,
                                  int32_t* out);
  int32_t (*GetObjectTabOrder)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* name, int16_t* tabOrder,
                               int32_t* out);
  int32_t (*SetItemDecimalText)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t column,
                                const RPChar* text, int32_t buffer, int32_t* out);
  int32_t (*PrintOrProxyEx)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t flag, int32_t* out);
  int32_t (*ExpandTreeNode)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t level, int32_t* out);
  int32_t (*CollapseTreeNode)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t level,
                              int32_t* out);
  int32_t (*ExpandAllTreeNodes)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out);
  int32_t (*CollapseAllTreeNodes)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* out);
  int32_t (*ExpandTreeNodeChildren)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t level,
                                    int32_t* out);
  int32_t (*CollapseTreeNodeChildren)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t level,
                                      int32_t* out);
  int32_t (*ExpandTreeLevel)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t level, int32_t* out);
  int32_t (*CollapseTreeLevel)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t level, int32_t* out);
  int32_t (*GetTreeNode)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t level, intptr_t* node,
                         int32_t* out);
  int32_t (*SelectTreeNode)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t level, int32_t select,
                            int32_t* out);
  int32_t (*SetRowManagerArg)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t value, int32_t* out);
  /* 148: the control window, 0 (and answer 0) for no live object. */
  int32_t (*GetControlWindow)(IKF_RP_SemanticFunctions* self, RPObject object, RPHwnd* out);
  /* 149 to 176: the rich-text presentation's callbacks, the rprte_ exports of richtext.h with the interface first
   * (it is not read); a call for no live object returns 0, its out value 0. */
  int32_t (*rprte_check_tblcol_compute)(IKF_RP_SemanticFunctions* self, RPObject object, int16_t column,
                                        int32_t* result);
  int32_t (*rprte_check_gobcol_update)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* name,
                                       int32_t* result);
  int32_t (*rprte_column)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* name,
                          RPRichTextFieldInfo* info, int32_t* result);
  int32_t (*rprte_column_name)(IKF_RP_SemanticFunctions* self, RPObject object, int16_t column, const RPChar** name);
  int32_t (*rprte_column_updateable)(IKF_RP_SemanticFunctions* self, RPObject object, int16_t column, int32_t* result);
  int32_t (*rprte_compute)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* name,
                           RPRichTextFieldInfo* info, int32_t* result);
  int32_t (*rprte_delete_row)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t* result);
  int32_t (*rprte_expr_compute)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* name, int32_t row,
                                int32_t pageField, const RPChar** text);
  int32_t (*rprte_format_column)(IKF_RP_SemanticFunctions* self, RPObject object, int16_t column, int32_t row,
                                 int32_t* length, const RPChar** text);
  int32_t (*rprte_get_initial_value)(IKF_RP_SemanticFunctions* self, RPObject object, int16_t column,
                                     const RPChar** text);
  int32_t (*rprte_insert_row)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int32_t* result);
  int32_t (*rprte_next_column)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* name,
                               const RPChar** next);
  int32_t (*rprte_next_compute)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* name,
                                const RPChar** next);
  int32_t (*rprte_notify)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t event, int32_t* result);
  int32_t (*rprte_print_info)(IKF_RP_SemanticFunctions* self, RPObject object, RPRichTextPrintInfo* info);
  int32_t (*rprte_printingmore_off)(IKF_RP_SemanticFunctions* self, RPObject object);
  int32_t (*rprte_print_cleanup)(IKF_RP_SemanticFunctions* self, RPObject object);
  int32_t (*rprte_print_info_set)(IKF_RP_SemanticFunctions* self, RPObject object, const RPRichTextPrintInfo* info);
  int32_t (*rprte_print_info_set_margins)(IKF_RP_SemanticFunctions* self, RPObject object, const int32_t* margins);
  int32_t (*rprte_print_preview_set)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t on);
  int32_t (*rprte_retrieve_as_required)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* result);
  int32_t (*rprte_retrieve_pending)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* result);
  int32_t (*rprte_set_notifyarg)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t slot, intptr_t value,
                                 int32_t* result);
  int32_t (*rprte_set_notifyarg_rpo)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t slot, int16_t column,
                                     int32_t* result);
  int32_t (*rprte_set_units)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t perInch);
  int32_t (*rprte_terminate_check)(IKF_RP_SemanticFunctions* self, RPObject object, uint8_t* saveArea, int32_t* result);
  int32_t (*rprte_terminate_save)(IKF_RP_SemanticFunctions* self, RPObject object, const uint8_t* saveArea);
  int32_t (*rprte_update_inputfield)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t row, int16_t column,
                                     const RPChar* text, int32_t notify, int32_t clear, int32_t* result);
  /* 177: the control window procedure; 0 (out 0) without a window. */
  int32_t (*CallWindowProcedure)(IKF_RP_SemanticFunctions* self, RPObject object, uint32_t message, RPWParam wParam,
                                 RPLParam lParam, RPLResult* out);
  /* 178 to 187: properties of the current column's editor; status -1 without one. */
  int32_t (*GetRichTextFlag)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t index, int32_t* flag,
                             int32_t* status);
  int32_t (*SetRichTextFlags)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t a, int32_t b, int32_t c,
                              int32_t d, int32_t e, int32_t f, int32_t* status);
  int32_t (*GetRichTextValueA)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* value, int32_t* status);
  int32_t (*SetRichTextValueA)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t value, int32_t* status);
  int32_t (*GetRichTextValueB)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* value, int32_t* status);
  int32_t (*SetRichTextValueB)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t value, int32_t* status);
  int32_t (*GetRichTextMode)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* mode, int32_t* status);
  int32_t (*SetRichTextMode)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t mode, int32_t* status);
  int32_t (*GetRichTextString)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar** text, int32_t* status);
  int32_t (*SetRichTextString)(IKF_RP_SemanticFunctions* self, RPObject object, const RPChar* text, int32_t* status);
  /* 188: name holds RP_CALLIN_SAVE_NAME_UNITS units. */
  int32_t (*SaveAsEx)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t* type, RPChar* name, int32_t* flags,
                      int32_t* out); /* redirect */
  int32_t (*ImportFileEx)(IKF_RP_SemanticFunctions* self, RPObject object, intptr_t first, RPImportRequest* request,
                          int32_t* out); /* redirect */
  int32_t (*ResetTransOnMessage)(IKF_RP_SemanticFunctions* self, RPObject object, int32_t code, uint32_t message,
                                 RPWParam wParam, RPLParam lParam, int32_t* out);
  /* 191: the destructor; bit 0 of the flag frees the interface. */
  int32_t (*Destroy)(IKF_RP_SemanticFunctions* self, int32_t flag);
  /* 192: the connection settings of a web-service source; the out value 0 with an object (also for another
   * source, which takes none). */
  int32_t (*SetWSConnectionInfo)(IKF_RP_SemanticFunctions* self, RPObject object, const RPWSConnectionInfo* info,
                                 int32_t* out);
} IKF_RP_SemanticFunctionsTable;
struct IKF_RP_SemanticFunctions {
  const IKF_RP_SemanticFunctionsTable* table;
};

#define RP_SEMANTIC_SLOT_COUNT 193

/* A new semantic interface; null when it cannot be made. */
RP_API IKF_RP_SemanticFunctions* CreateSemanticFunctions(void);

/* ---- External functions ----
 *
 * Conventions as for the semantic slots, with these differences: the answer is 1 when the slot handled the call and
 * 0 when it did not, and most slots take the object as it is ("raw"): 0 makes them answer 0, and a handle that
 * names no live object is refused the same way. Blocks that slots 17, 23, 89 and 111 hand out belong to the object
 * until slots 19 to 21 or 30 free them, or the object is freed; a block the object did not hand out is left alone.
 * The pool arguments are not used. Slots 139 to 144 answer 0. */

/* The window-create information of slot 66. */
typedef struct RPWindowCreateInfo {
  const RPChar* className;
  uint32_t style;
  uint32_t exStyle;
  void* createParameter;
  int32_t reserved[2];
} RPWindowCreateInfo;

/* The rich-text settings of slot 67: 41 words, by their byte offsets. */
typedef struct RPRichTextSettingsRecord {
  int32_t words[41];
} RPRichTextSettingsRecord;

typedef struct IKF_RP_ExternalFunctionsTable {
  int32_t (*Release)(IKF_RP_ExternalFunctions* self);
  int32_t (*Destroy)(IKF_RP_ExternalFunctions* self, int32_t flag);
  int32_t (*rpCreateWindowEx)(IKF_RP_ExternalFunctions* self, uint32_t exStyle, const RPChar* className,
                              const RPChar* windowName, uint32_t style, int32_t x, int32_t y, int32_t width,
                              int32_t height, RPHwnd parent, intptr_t id, void* module, RPObject object, RPHwnd* out);
  int32_t (*rpCreateWindow)(IKF_RP_ExternalFunctions* self, const RPChar* className, const RPChar* windowName,
                            uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height, RPHwnd parent,
                            intptr_t id, void* module, RPObject object, RPHwnd* out);
  /* 4: the root reference of the object's control (rpCreateObjectStorage), the host object kept in the object. */
  int32_t (*rpCreateObjectStorage)(IKF_RP_ExternalFunctions* self, RPObject object, uintptr_t hostObject,
                                   RPScriptContext* scriptContext, RPScriptRoot** out);
  int32_t (*LoadDataFromStorage)(IKF_RP_ExternalFunctions* self, RPObject object, RPStorageHandle storage);
  int32_t (*SetNotifyFunc)(IKF_RP_ExternalFunctions* self, RPObject object, RPNotifyFunc notify);
  int32_t (*rpLoadLibrary)(IKF_RP_ExternalFunctions* self, const RPChar* const* names, int32_t count,
                           const RPChar* entry, RPScriptContext* scriptContext, RPObject* out);
  int32_t (*rpLoadFile)(IKF_RP_ExternalFunctions* self, const RPChar* file, RPScriptContext* scriptContext,
                        RPObject* out);
  /* 9: errorText holds RP_CALLIN_TEXT_UNITS units or is null. */
  int32_t (*rpCompile)(IKF_RP_ExternalFunctions* self, const RPChar* syntax, RPChar* errorText,
                       RPScriptContext* scriptContext, intptr_t last, RPObject* out);
  int32_t (*IsValidInstance)(IKF_RP_ExternalFunctions* self, RPObject object, RPHwnd window, int32_t* out);
  int32_t (*rpSetRC)(IKF_RP_ExternalFunctions* self, RPHwnd window, RPObject object, int32_t answer);
  int32_t (*DS_Destroy)(IKF_RP_ExternalFunctions* self, RPObject object);
  int32_t (*rpSetEventFlags)(IKF_RP_ExternalFunctions* self, RPHwnd window, RPObject object, uint32_t first,
                             uint32_t second);
  int32_t (*rpSetLibrary)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* names, int32_t count);
  int32_t (*rpFree)(IKF_RP_ExternalFunctions* self, RPObject object);
  int32_t (*rpSaveLibrary)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* library, const RPChar* entry);
  int32_t (*AllocMemory)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t size, void** out);
  int32_t (*AllocMemoryByHwnd)(IKF_RP_ExternalFunctions* self, RPHwnd window, int32_t size, void** out);
  int32_t (*FreeMemory)(IKF_RP_ExternalFunctions* self, RPObject object, void* block);
  int32_t (*FreeMemoryByHwnd)(IKF_RP_ExternalFunctions* self, RPHwnd window, void* block);
  /* 21, 30: the pool is the object that handed the block out. */
  int32_t (*FreeMemory2)(IKF_RP_ExternalFunctions* self, RPObject pool, void* block);
  /* 22, 24: *out receives the definition, which the caller frees with rpSyntaxFree (or rpStgFree); errorText is the
   * caller's, RP_SYNTAX_ERROR_CAPACITY units or null. */
  int32_t (*rpSyntaxFromDesc)(IKF_RP_ExternalFunctions* self, void* pool, void* group, const RPSyntaxDesc* description,
                              const RPChar* sql, const void* arguments, const RPChar* style, RPChar* errorText,
                              RPChar** out);
  /* 23: the error block (RP_SYNTAX_ERROR_CAPACITY units) is the caller's: free it with rpStgFree. */
  int32_t (*rpSyntaxFromSQL)(IKF_RP_ExternalFunctions* self, RPDbTransaction transaction, const RPChar* sql,
                             const void* arguments, const RPChar* style, RPChar** errorText, RPChar** out);
  int32_t (*rpSyntaxFromSQLEx)(IKF_RP_ExternalFunctions* self, void* pool, void* group, RPDbTransaction transaction,
                               const RPChar* sql, const void* arguments, const RPChar* style, RPChar* errorText,
                               RPChar** out);
  int32_t (*SetControlStyle)(IKF_RP_ExternalFunctions* self, RPHwnd window, uint32_t style);
  int32_t (*rpInfoResourceNames)(IKF_RP_ExternalFunctions* self, intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                                 intptr_t* out);
  int32_t (*rpDragObjectCreate)(IKF_RP_ExternalFunctions* self, RPHwnd window, int32_t x, int32_t y, void** reference,
                                int32_t* row);
  int32_t (*rpDragObjectDestroy)(IKF_RP_ExternalFunctions* self, RPHwnd window, void* reference);
  int32_t (*rpDefaultArgs)(IKF_RP_ExternalFunctions* self, void* pool, const RPChar* statement,
                           RPDbTransaction database, const void* arguments, int16_t* unusedArgument, RPChar** out);
  int32_t (*FreeMemory3)(IKF_RP_ExternalFunctions* self, RPObject pool, void* block);
  int32_t (*GetControlSiteRecord)(IKF_RP_ExternalFunctions* self, RPHwnd window, void** out);
  int32_t (*rpOleIPactivate)(IKF_RP_ExternalFunctions* self, intptr_t a, intptr_t b);
  int32_t (*rpOleDeactivate)(IKF_RP_ExternalFunctions* self, intptr_t a, intptr_t b, intptr_t c, int32_t* out);
  int32_t (*rpOleIPResize)(IKF_RP_ExternalFunctions* self, intptr_t value);
  int32_t (*GetEventArgs)(IKF_RP_ExternalFunctions* self, RPHwnd window, RPObject object, const intptr_t** out);
  /* 36: 0 into *out without object, and still 1. */
  int32_t (*GetColumnNumber)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* name, int16_t* out);
  /* 37, 38, 47 to 56: without object 0xFFFB into *out and 0. */
  int32_t (*rpGetDBErrorLength)(IKF_RP_ExternalFunctions* self, RPObject object, int16_t* out);
  int32_t (*rpGetColumnFormatLength)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t column, int16_t* out);
  int32_t (*rpGetColumnType)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t column, int32_t* out);
  int32_t (*GetItemLength)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t row, int32_t column, int32_t buffer,
                           int32_t original, int32_t* out);
  int32_t (*GetItemLengthByHwnd)(IKF_RP_ExternalFunctions* self, RPHwnd window, int32_t row, int32_t column,
                                 int32_t buffer, int32_t original, int32_t* out);
  /* 42: answers the item's status (0 on success), not 1. The length counts the terminator. */
  int32_t (*GetItemTextLength)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t row, int32_t column,
                               int32_t buffer, int32_t original, int32_t* out);
  int32_t (*GetItemTextLengthByHwnd)(IKF_RP_ExternalFunctions* self, RPHwnd window, int32_t row, int32_t column,
                                     int32_t buffer, int32_t original, int32_t* out);
  int32_t (*GetItemTextLengthWithCompute)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t row, int32_t column,
                                          int32_t buffer, int32_t original, int32_t* out);
  int32_t (*GetItemDisplayTextLength)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t row, int32_t column,
                                      int32_t buffer, int32_t original, int32_t* out);
  int32_t (*rpGetCurrentTextLength)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t* out);
  int32_t (*rpGetDBvendorLength)(IKF_RP_ExternalFunctions* self, RPObject object, int16_t* out);
  int32_t (*rpGetDBlogidLength)(IKF_RP_ExternalFunctions* self, RPObject object, int16_t* out);
  int32_t (*rpGetDBlogpassLength)(IKF_RP_ExternalFunctions* self, RPObject object, int16_t* out);
  int32_t (*rpGetDBserverLength)(IKF_RP_ExternalFunctions* self, RPObject object, int16_t* out);
  int32_t (*rpGetDBdatabaseLength)(IKF_RP_ExternalFunctions* self, RPObject object, int16_t* out);
  int32_t (*rpGetDBuseridLength)(IKF_RP_ExternalFunctions* self, RPObject object, int16_t* out);
  int32_t (*rpGetDBdatabasepassLength)(IKF_RP_ExternalFunctions* self, RPObject object, int16_t* out);
  int32_t (*rpGetDBparmLength)(IKF_RP_ExternalFunctions* self, RPObject object, int16_t* out);
  int32_t (*rpGetColumnValidationLength)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t column, int16_t* out);
  int32_t (*rpGetColumnValueLength)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t column, int32_t entry,
                                    int16_t* out);
  int32_t (*CreateRecordpane)(IKF_RP_ExternalFunctions* self, RPObject object);
  /* 58, 59: the first argument is a window: a child window of the object's control gets the message itself. */
  RPLResult (*rpSendMessage)(RPHwnd child, RPObject object, uint32_t message, RPWParam wParam, RPLParam lParam);
  RPLResult (*rpSendMessageEx)(RPHwnd child, RPObject object, uint32_t message, RPWParam wParam, RPLParam lParam);
  int32_t (*rpSetDataStoreHWndBehavior)(IKF_RP_ExternalFunctions* self, int32_t flag, int32_t* previous);
  /* 61 to 64: the entries of a library file. 61 and 62 list the names of its compiled entries, separated by tabs;
   * 63 and 64 one line an entry (name, TAB, modification time "mm/dd/yyyy hh:mm:ss", TAB, comment), lines separated
   * by CR LF. 61 and 63 give the text's length in units (no terminator); 62 and 64 copy at most capacity - 1 units
   * and terminate. 0 when the library does not open, a pointer is missing or the capacity is below 1. */
  int32_t (*ListLibraryEntries)(IKF_RP_ExternalFunctions* self, const RPChar* library, int32_t* length);
  int32_t (*ListLibraryEntriesEx)(IKF_RP_ExternalFunctions* self, const RPChar* library, RPChar* text,
                                  int32_t capacity);
  int32_t (*FindLibraryEntries)(IKF_RP_ExternalFunctions* self, const RPChar* library, int32_t* length);
  int32_t (*FindLibraryEntriesEx)(IKF_RP_ExternalFunctions* self, const RPChar* library, RPChar* text,
                                  int32_t capacity);
  int32_t (*GetEditWindow)(IKF_RP_ExternalFunctions* self, RPObject object, RPHwnd* out);
  int32_t (*GetWindowCreateInfo)(IKF_RP_ExternalFunctions* self, RPObject object, RPWindowCreateInfo* record);
  int32_t (*GetRichTextSettings)(IKF_RP_ExternalFunctions* self, RPObject object, RPRichTextSettingsRecord* record);
  int32_t (*AttachRichTextWindow)(IKF_RP_ExternalFunctions* self, RPObject object, RPHwnd window);
  int32_t (*rpLoadDataStorage)(IKF_RP_ExternalFunctions* self, RPObject object, RPStorageHandle storage,
                               intptr_t ignored);
  int32_t (*GetPresentationKind)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t* out);
  int32_t (*ScrollOp)(IKF_RP_ExternalFunctions* self, RPObject object);
  /* 72: the web pages' drop-down look code (1: the other arrow). */
  int32_t (*SetPresentationWord)(IKF_RP_ExternalFunctions* self, RPObject object, int16_t value);
  int32_t (*SetDateNames)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* const* shortMonths,
                          const RPChar* const* months, const RPChar* const* shortDays, const RPChar* const* days);
  int32_t (*SetPresentationText)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* text);
  int32_t (*GetChildKind)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t* out);
  int32_t (*SetRightToLeft)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t flag, intptr_t ignored);
  int32_t (*GetStyleWord)(IKF_RP_ExternalFunctions* self, RPObject object, uint32_t* out, intptr_t ignored);
  int32_t (*SetStyleWord)(IKF_RP_ExternalFunctions* self, RPObject object, uint32_t style, intptr_t ignored);
  int32_t (*HasGraph)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* name, int32_t* flag, int32_t* out);
  int32_t (*HasTransactionRecord)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t* out);
  int32_t (*DecimalFromText)(IKF_RP_ExternalFunctions* self, const RPChar* text, RPDecimal* decimal, int32_t* flag);
  /* 82: text holds RP_CALLIN_TEXT_UNITS units. */
  int32_t (*DecimalToText)(IKF_RP_ExternalFunctions* self, const RPDecimal* decimal, RPChar* text, int32_t* flag);
  int32_t (*GetSourceKindByte)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t* out);
  int32_t (*PaintIntoRect)(IKF_RP_ExternalFunctions* self, RPObject object, void* dc, const int32_t* rect);
  int32_t (*SetHTMLGenRuntimeWord21)(IKF_RP_ExternalFunctions* self, RPObject object, intptr_t value);
  int32_t (*GetColumnCount)(IKF_RP_ExternalFunctions* self, RPObject object, int16_t* count, int32_t* out);
  int32_t (*GetColumnName)(IKF_RP_ExternalFunctions* self, RPObject object, int16_t column, const RPChar** out,
                           intptr_t ignored);
  int32_t (*ModifyExpressionDialog)(IKF_RP_ExternalFunctions* self, RPObject object, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d, int32_t* out);
  int32_t (*SaveDataToImage)(IKF_RP_ExternalFunctions* self, RPObject object, void** image, int32_t* length,
                             int32_t* out);
  int32_t (*LoadDataFromImage)(IKF_RP_ExternalFunctions* self, RPObject object, const void* image, int32_t length,
                               int32_t* out);
  int32_t (*rpGenJSFile)(IKF_RP_ExternalFunctions* self, const RPChar* file, uint8_t first, uint8_t second,
                         int32_t* out);
  int32_t (*SetGraphSampleData)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t flag);
  int32_t (*SharedCall1023)(IKF_RP_ExternalFunctions* self, intptr_t value);
  int32_t (*DestroyGraphAnchors)(IKF_RP_ExternalFunctions* self, RPObject object);
  int32_t (*SetWebGenOption)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t value);
  int32_t (*GetShareMaster)(IKF_RP_ExternalFunctions* self, RPObject object, RPObject* out);
  int32_t (*HasNoShareMaster)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t* out);
  int32_t (*SetPresentationHostWord)(IKF_RP_ExternalFunctions* self, RPObject object, intptr_t value);
  int32_t (*SetResourceCallback)(IKF_RP_ExternalFunctions* self, RPObject object, RPResourceCallback callback);
  int32_t (*SetHostCallback)(IKF_RP_ExternalFunctions* self, RPObject object, RPHostServiceCallback callback);
  int32_t (*SetHostCallbackIfAttached)(IKF_RP_ExternalFunctions* self, RPObject object, RPHostServiceCallback callback);
  int32_t (*rpInfoFunctionsLength)(IKF_RP_ExternalFunctions* self, int16_t range, int32_t* length);
  int32_t (*rpInfoFunctionsText)(IKF_RP_ExternalFunctions* self, int16_t range, RPChar* text, int32_t capacity);
  /* 104, 105: with a capacity below 1 nothing is written into the message buffer. */
  int32_t (*ParseExpression)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* expression, int32_t kind,
                             int32_t* flag, RPChar* message, int32_t capacity);
  int32_t (*rpInfoVerifyFilter)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* filter, int32_t* flag,
                                RPChar* message, int32_t capacity);
  int32_t (*ConvertArgumentTexts)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* const* texts,
                                  int32_t count, intptr_t* out);
  int32_t (*FreeRetrieveArgs)(IKF_RP_ExternalFunctions* self, RPObject object, void* values);
  int32_t (*AcquireNestedChild)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* name, int32_t row,
                                RPObject* child, RPHwnd* childWindow);
  int32_t (*FindNestedReport)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* name, RPObject* child,
                              RPHwnd* childWindow);
  int32_t (*ReleaseNestedChild)(IKF_RP_ExternalFunctions* self, intptr_t ignored, RPObject child, int32_t row);
  /* 111: the crosstab definition in four arrays of texts, each with its count: the source columns (a name that
   * begins with a digit as "#" and the name up to its "="), then the items of the rows, columns and values lists.
   * Each array is one block of the object that holds its texts too; free it with FreeMemory. *out: 1 with the
   * arrays; -1 without a crosstab definition or when its source columns cannot be described; -2 when a list does
   * not compile over them or has no item (the arrays are then not written). */
  int32_t (*GetCrosstabLists)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar*** sources,
                              int32_t* sourceCount, const RPChar*** rows, int32_t* rowCount, const RPChar*** columns,
                              int32_t* columnCount, const RPChar*** values, int32_t* valueCount, int32_t* out);
  int32_t (*SetWebServiceCallback)(IKF_RP_ExternalFunctions* self, RPObject object, RPWebServiceCallback callback);
  int32_t (*CanUseQueryMode)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t* out);
  /* 114: the definition of a criteria form for the object: a grid of one column a column of the object, retrieving
   * from `source` (null: the object's own statement); `value` is not used. Into *out a text to free with rpStgFree,
   * null when none can be made. */
  int32_t (*BuildCriteriaFormSyntax)(IKF_RP_ExternalFunctions* self, RPObject object, intptr_t value,
                                     const RPChar* source, RPChar** out);
  /* 115: sets up the form `second` as the criteria grid of the object's columns (query mode, the object's
   * transaction and remembered criteria): 1; 0 when either is missing or the form refused. */
  int32_t (*CriteriaFormSetup)(IKF_RP_ExternalFunctions* self, RPObject object, RPObject second);
  int32_t (*TakeCriteriaFormData)(IKF_RP_ExternalFunctions* self, RPObject object, RPObject second);
  int32_t (*IsQueryMode)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t* out);
  /* 118, 119: the criterion text of criteria row `value` (from 0, the sort row first while query sort is on) and
   * column (from 1) of an object in query mode; *out 0 accepted, 1 no criterion for the column (the cell is
   * emptied), -5 without a table or outside the criteria rows. */
  int32_t (*ConvertItemText)(IKF_RP_ExternalFunctions* self, RPObject object, intptr_t value, int32_t column,
                             const RPChar* text, int32_t* out);
  int32_t (*AddQueryCriterion)(IKF_RP_ExternalFunctions* self, RPObject object, intptr_t value, int32_t column,
                               const RPChar* text, int32_t* out);
  int32_t (*CountEditChildWindows)(IKF_RP_ExternalFunctions* self, RPObject object, int16_t* count);
  /* 121, 123: as many entries as slot 120 counts. The names of 123 are the object's own, valid until its objects
   * change; the caller frees nothing. */
  int32_t (*ListEditChildWindows)(IKF_RP_ExternalFunctions* self, RPObject object, RPHwnd* windows);
  int32_t (*HasGraphObject)(IKF_RP_ExternalFunctions* self, RPObject object);
  int32_t (*ListEditChildObjects)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar** names);
  int32_t (*GetHTMLGenRuntimeWord3)(IKF_RP_ExternalFunctions* self, RPObject object, intptr_t* out);
  int32_t (*SetHTMLGenRuntimeWord3)(IKF_RP_ExternalFunctions* self, RPObject object, intptr_t value);
  int32_t (*GraphClickedObject)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* name, int32_t x,
                                int32_t y, int32_t* series, int32_t* item, int32_t* part);
  int32_t (*BandHeightForRow)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* band, int32_t row,
                              int32_t* out);
  /* 128: the height of row `row`'s detail area (from 1) in the object's units; the detail band's for a row below 1. */
  int32_t (*GetRowHeightAutoSize)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t row, int32_t* out);
  int32_t (*IsEmptyLayout)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t* out);
  int32_t (*RemoveWebNodeId)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t value);
  int32_t (*AddWebNodeId)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t value);
  int32_t (*SetWebNodeText)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* text);
  int32_t (*IsWebNodeListed)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t row, int32_t level,
                             int32_t* flag);
  int32_t (*GetLastNodeId)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t* out);
  /* 135: *out receives the page of the named drop-down column's child as a new text of the engine's, which the
   * caller frees with rpStgFree (or slot 30); null when the column has no child or the child makes no page. */
  int32_t (*GenerateNestedHTML)(IKF_RP_ExternalFunctions* self, RPObject object, const RPChar* name, RPChar** out);
  int32_t (*SetEditPending)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t flag);
  int32_t (*IsEditPending)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t* out);
  /* 138: the criteria callback of the query form. */
  int32_t (*SetHostDataC)(IKF_RP_ExternalFunctions* self, RPObject object, RPCriteriaCallback callback);
  int32_t (*Reserved139)(IKF_RP_ExternalFunctions* self);
  int32_t (*Reserved140)(IKF_RP_ExternalFunctions* self);
  int32_t (*Reserved141)(IKF_RP_ExternalFunctions* self);
  int32_t (*Reserved142)(IKF_RP_ExternalFunctions* self);
  int32_t (*Reserved143)(IKF_RP_ExternalFunctions* self);
  int32_t (*Reserved144)(IKF_RP_ExternalFunctions* self);
  int32_t (*ExtendRowBuffer)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t buffer, int32_t count);
  int32_t (*GetSourceKind)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t* out);
  int32_t (*ClearRedrawMarker)(IKF_RP_ExternalFunctions* self, RPObject object);
  int32_t (*GetRedrawMarker)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t* out);
  int32_t (*SetControlFlag)(IKF_RP_ExternalFunctions* self, RPObject object, int32_t value);
  int32_t (*DisableRichTextEditing)(IKF_RP_ExternalFunctions* self, RPObject object);
} IKF_RP_ExternalFunctionsTable;
struct IKF_RP_ExternalFunctions {
  const IKF_RP_ExternalFunctionsTable* table;
};

#define RP_EXTERNAL_SLOT_COUNT 151

/* A new external interface; null when it cannot be made. */
RP_API IKF_RP_ExternalFunctions* CreateExternalFunctions(void);

/* The host's web text callbacks, which no slot sets: two words and a text (valid during the call). The web text
 * callback receives the script of a generated page's drop-down frames after the page (words 0, 0); the output
 * callback receives the text that the XHTML writers flush to the host. A null callback takes it away. 1, or 0 for a
 * handle that names no live object. */
typedef void (*RPWebTextCallback)(intptr_t context, intptr_t first, intptr_t second, const RPChar* text);
RP_API int32_t rpSetWebTextCallback(RPObject object, RPWebTextCallback callback, intptr_t context);
RP_API int32_t rpSetWebOutputCallback(RPObject object, RPWebTextCallback callback, intptr_t context);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_CALLIN_H */
