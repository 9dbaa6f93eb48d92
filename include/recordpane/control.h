/* The Recordpane engine: the flat exports that work on an existing control window. C99. The doors of rows, items,
 * columns and the current cell that recordpane/rows.h holds are not repeated here.
 *
 * Each takes a control window (RPHwnd) first, unless it says otherwise, and answers -5 when no live object stands
 * behind it (another value where noted). Results documented as 16-bit define only their low 16 bits. Rows and
 * columns count from 1; columns from 1001 name computed fields where the item operations take them. Row buffers
 * are RP_BUFFER_PRIMARY, RP_BUFFER_DELETED and RP_BUFFER_FILTERED (recordpane/database.h). A nonzero `original`
 * asks for the value the row held before its first change.
 *
 * Texts copied into a caller's buffer take at most `capacity` units and are terminated only when shorter than
 * the capacity: pass the length (the ...Length export) + 1. */
#ifndef RECORDPANE_CONTROL_H
#define RECORDPANE_CONTROL_H

#include <stdint.h>

#include "recordpane/database.h"
#include "recordpane/rows.h"
#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A decimal item: 16 bytes as the engine stores them. */
typedef struct RPDecimal {
  uint8_t bytes[16];
} RPDecimal;

/* ---- Items: 0 done; -1 no such row; -2 no such column; -4 a type that does not fit; -5 no such buffer; -6 a null
 * item or one that cannot be given in the asked form ---- */

RP_API int16_t rpGetItemString(RPHwnd window, int32_t row, int32_t column, RPChar* buffer, int16_t capacity,
                               int32_t rowBuffer, int32_t original);
/* Characters of a text item (0 for null), or the byte size of another value. */
RP_API int32_t rpGetItemLengthLong(RPHwnd window, int32_t row, int32_t column, int32_t rowBuffer, int32_t original);
/* A decimal item into `value`. */
RP_API int16_t rpGetItemDecimal(RPHwnd window, int32_t row, int32_t column, RPDecimal* value, int32_t rowBuffer,
                                int32_t original);
/* Column 0: the row's own status (0 not modified, 1 modified, 2 new, 3 new and modified). */
RP_API int16_t rpSetItemStatus(RPHwnd window, int32_t row, int32_t column, int32_t rowBuffer, int32_t status);
/* Set an item of the Primary buffer; the value is converted to the column's type. A null pointer stores null. */
RP_API int16_t rpSetItemDateTime(RPHwnd window, int32_t row, int32_t column, const RPDateTime* value);
RP_API int16_t rpSetItemDecimal(RPHwnd window, int32_t row, int32_t column, const RPDecimal* value);
RP_API int16_t rpSetItemReal(RPHwnd window, int32_t row, int32_t column, const float* value);
RP_API int16_t rpSetItemLong(RPHwnd window, int32_t row, int32_t column, const int32_t* value);
RP_API int16_t rpSetItemULong(RPHwnd window, int32_t row, int32_t column, const uint32_t* value);

/* ---- Column definitions ---- */

/* The column object's display format: 0; -2 no such column; -4 no column object. */
RP_API int16_t rpGetColumnFormat(RPHwnd window, int32_t column, RPChar* buffer, int32_t capacity);
RP_API int16_t rpGetColumnFormatLength(RPHwnd window, int32_t column);
/* The validation rule's source: 0; -2 for a column that does not exist. */
RP_API int16_t rpGetColumnValidation(RPHwnd window, int32_t column, RPChar* buffer, int32_t capacity);
RP_API int16_t rpGetColumnValidationLength(RPHwnd window, int32_t column);
/* An empty rule removes it: 0; -2 bad column; -7 a rule that does not compile (the old one stays). */
RP_API int16_t rpSetColumnValidation(RPHwnd window, int32_t column, const RPChar* rule);
/* The length of entry `entry` (from 1) of the column's code table as rpGetColumnValue (recordpane/rows.h) copies
 * it: its display text, a tab and its data value; -2 bad column; -4 no code table; -15 no such entry. */
RP_API int16_t rpGetColumnValueLength(RPHwnd window, int32_t column, int32_t entry);

/* ---- The object's own connection settings; -5 also for an object whose rows do not come from a database ---- */

/* For each setting NAME: rpGetDBNAME copies at most `capacity` characters of it (with a terminator when it is
 * shorter) and answers 0, or -5 for a null buffer; rpGetDBNAMELength answers its length; rpSetDBNAME replaces it
 * and answers 0. The settings: vendor (the database system), logid and logpass, server, database, userid and
 * databasepass, parm (the system's parameters). */

#define RP_CONNECTION_SETTING_EXPORTS(name)                                      \
  RP_API int16_t rpGetDB##name(RPHwnd window, RPChar* buffer, int32_t capacity); \
  RP_API int16_t rpGetDB##name##Length(RPHwnd window);                           \
  RP_API int16_t rpSetDB##name(RPHwnd window, const RPChar* text);
RP_CONNECTION_SETTING_EXPORTS(vendor)
RP_CONNECTION_SETTING_EXPORTS(logid)
RP_CONNECTION_SETTING_EXPORTS(logpass)
RP_CONNECTION_SETTING_EXPORTS(server)
RP_CONNECTION_SETTING_EXPORTS(database)
RP_CONNECTION_SETTING_EXPORTS(userid)
RP_CONNECTION_SETTING_EXPORTS(databasepass)
RP_CONNECTION_SETTING_EXPORTS(parm)
#undef RP_CONNECTION_SETTING_EXPORTS

/* The last database error: its text into the buffer, its code as the result. */
RP_API int32_t rpGetDBError(RPHwnd window, RPChar* buffer, int32_t capacity);
RP_API int16_t rpGetDBErrorLength(RPHwnd window);
/* Attaches an open transaction (recordpane/database.h) to the object's table; null detaches: 0. */
RP_API int16_t rpSetTrans(RPHwnd window, RPDbTransaction transaction);
/* Lets go of the transaction, cancelling a running retrieve first: 0. */
RP_API int16_t rpResetTrans(RPHwnd window);
/* 1 cancelled; -3 without an active transaction. */
RP_API int16_t rpDBCancel(RPHwnd window);
/* The statement that an update is about to send, while the host previews it (the statement-preview event);
 * null outside one and (not -5) when no object stands behind the window. Valid until the event returns. */
RP_API const RPChar* rpSQLGetSyntax(RPHwnd window);
/* Replaces that statement: 0; -5 outside statement processing. */
RP_API int16_t rpSQLSetSyntax(RPHwnd window, const RPChar* sql);
/* The row buffer of the statement being previewed; -5 outside statement processing. */
RP_API int16_t rpUpdateSQLGetQ(RPHwnd window);
/* The row of that statement, from 1; -5 outside statement processing. */
RP_API int32_t rpUpdateSQLGetRow(RPHwnd window);

/* ---- Rows and data ---- */

/* The retrieval arguments of rpRetrieve: the list carries its own count. */
typedef struct RPRetrieveArgumentList {
  int32_t count;
  const RPRetrieveArgument* arguments;
} RPRetrieveArgumentList;

/* Retrieves the object's rows; `redraw` nonzero redraws while rows arrive and raises the row-retrieved event. A
 * null list retrieves without arguments. The number of rows; -1 failure or abandoned; -2 while a retrieve of the
 * object runs; -9 refused at retrieve start. An object that shares another's rows retrieves into the other. */
RP_API int32_t rpRetrieve(RPHwnd window, const RPRetrieveArgumentList* arguments, int32_t redraw);
/* Sends the changes (recordpane/update.h): `accept` nonzero skips accepting the pending text; `resetFlags`
 * nonzero makes the current values the original ones after success. 0; -1 failure; -9 refused at update start. */
RP_API int32_t rpUpdate(RPHwnd window, int32_t accept, int32_t resetFlags);
/* Lets the object behind `secondary` show this object's rows: 0; -5 for the same object or a table that does not
 * match. */
RP_API int32_t rpShareData(RPHwnd window, RPHwnd secondary);
/* Stops sharing (this object's clients, or this object's use of another's rows): 0. */
RP_API int16_t rpShareDataOff(RPHwnd window);
/* Gives rows first .. last of the Primary buffer a detail height of their own (in the object's units): 0; -1 for
 * rows that do not exist or a negative height. */
RP_API int16_t rpSetDetailHeight(RPHwnd window, int32_t first, int32_t last, int32_t height);
/* Moves the named object into the band named as the object syntax names bands ("detail", "foreground",
 * "header.1", "header[2]" ...; "background" and "foreground" are made on first use), painted over the band's other
 * objects when `toFront` is nonzero, else under them; an unknown band name only reorders it in its band. 0; -5 also
 * for an unknown object or the child of a nested report. */
RP_API int16_t rpPosition(RPHwnd window, const RPChar* objectName, const RPChar* bandName, int32_t toFront);
/* Opens the document of a table-blob column in a row (both 1-based) in the editor that the settings name for its
 * class, whatever the verb. 0; -1 for a row out of range or a document that cannot be opened (none in the row, no
 * editor for its class); -2 for a column out of range or not shown by a table blob; -5 for a column without its
 * object, or no live object. */
RP_API int16_t rpOleActivateItem(RPHwnd window, int32_t row, int32_t column, int32_t verb);

/* ---- Hit testing, geometry and drag ---- */

/* Makes the window point point[0], point[1] relative to the top-left corner of the named object (any case, at most
 * 49 characters) as it stands in `row` (kept to 1 .. the row count): 0; -6 for a name no object has (the point is
 * left as it was); -5 also for a null name or point. */
RP_API int16_t rpClientToObject(RPHwnd window, const RPChar* objectName, int32_t* point, int32_t row);
/* The row and the column of the item under the window point (0 for none; both set to 0 first): 1 when a row lies
 * there, else 0 (also when no object stands behind the window). */
RP_API int32_t rpGetRowColUnderPoint(RPHwnd window, int32_t x, int32_t y, int32_t* row, int32_t* column);
/* 1 when no editable column of a shown row lies under the window point, else 0 (0 also without an object). */
RP_API int32_t rpIsPointOutsideEditCol(RPHwnd window, int32_t x, int32_t y);
/* What lies under the mouse cursor, as text into `buffer` (emptied first; it holds RP_CALLIN_TEXT_UNITS units of
 * recordpane/callin.h, and a longer text is cut to that size - 1): "name<TAB>row" for a named object, nothing
 * otherwise: 1. */
RP_API int16_t rpGetObjectUnderMouse(RPHwnd window, RPChar* buffer);
/* The band under the mouse cursor and its row, as "band<TAB>row" with the band written as the object syntax names
 * it ("detail", "header", "header[2]", "footer", "summary", "background", "foreground", "header.1" or
 * "tree.level.1" for a group header, "trailer.1"), into a buffer of the same size: 1. */
RP_API int16_t rpGetBandUnderMouse(RPHwnd window, RPChar* buffer);
/* Widens or narrows table column `column` to its widest item of the first `rowCount` rows (and, in the grid styles,
 * the texts stacked in its grid column), plus the extent of `extraText` when given; measured for the printer when
 * `printer` is nonzero. 0; -2 for a column without a column object. */
RP_API int16_t rpFitColumn(RPHwnd window, int32_t column, int32_t rowCount, int32_t printer, const RPChar* extraText);
/* Starts a drag at the window point: `row` gets the row there, `objectReference` a script reference to the object
 * there (null when the host gave no script context): 0; -5 also for null outputs. */
RP_API int16_t rpDragObjectCreate(RPHwnd window, int32_t x, int32_t y, void** objectReference, int32_t* row);
/* Lets go of a reference of rpDragObjectCreate (null is allowed): 0. */
RP_API int16_t rpDragObjectDestroy(RPHwnd window, void* objectReference);

/* ---- Dialogs and expressions ---- */

/* rpCrosstabDLG opens the crosstab definition dialog of a crosstab: 0 when it did not run (no object or window,
 * no crosstab, the object suppresses user prompts, its source cannot be described, its definition no longer
 * compiles against the source) or was cancelled; else 0 when the new definition was applied and 1 when it was
 * not. The expression dialogs edit the text that
 * `*expression` points to (null: none) in the expression editor, owned by `owner` (0: the control's top-level
 * window); rpValidationExprDialog takes only true/false expressions. A non-zero `argument` allows an empty text.
 * 1 OK: `*expression` then points to a new text that the host frees with rpStgFree (null for an allowed empty
 * text), and the old one stays the host's; 0 Cancel, or the object suppresses user prompts; -1 the dialog could
 * not run; -5 without an object or a text pointer. */
RP_API int32_t rpCrosstabDLG(RPHwnd window);
RP_API int16_t rpExprDialog(RPHwnd window, RPHwnd owner, intptr_t ignored, RPChar** expression, intptr_t argument);
RP_API int16_t rpValidationExprDialog(RPHwnd window, RPHwnd owner, intptr_t ignored, RPChar** expression,
                                      intptr_t argument);
/* 0 when the expression compiles; -7 when it does not (reported as the object reports compile errors); -5 no
 * object or no text. */
RP_API int16_t rpExprValidate(RPHwnd window, const RPChar* expression);

/* ---- Web generation and text output ---- */

/* rpBuildXHTMLTemplate makes a starting XHTML page template of the object: *text receives the XHTML tree of one
 * row (the last; an empty row stands in while there are none, and goes again) with an element for every object,
 * named by the object's name, and *length its length in characters; the host frees the text with rpStgFree. A
 * designer edits it (attributes, inline styles, other control kinds) and gives it back as a template of the
 * "export.xhtml(" clause. 0; -5 without an object, for a graph, composite, OLE or rich-text object, or one without
 * a table; both outputs are cleared first.
 *
 * rpSetWebLoadCallback keeps the host's web load callback (an RPWebLoadFunc; 0 none): a picture of a bitmap or
 * button object whose name neither the file system nor the object's libraries have is asked of it. 0.
 *
 * rpSetHTMLAction takes what a generated page posted back: `state` is the page state text of its "NAME_context"
 * field, `action` the action of its "NAME_action" field (NAME the page's object name). The state is applied first
 * (docs/web-output.md): when the page was generated by another instance or generation, the changes the page was
 * built with are replayed, then the user's changes follow, each value checked by type, length and validation rule
 * as an accepted edit is. Then the action, in any case: PAGEFIRST, PAGEPRIOR, PAGENEXT, PAGELAST (0), APPENDROW
 * and INSERTROW (the new row), DELETEROW (the deletion's result), QUERYMODEON, QUERYSORTON, QUERYCLEAR (0), SORT
 * (a posted sort text of column names with A or D only; anything else -5), RETRIEVE, and UPDATE (1, with the rows
 * retrieved again and the page kept; the update's negative code after a rollback). -2 for a row action or UPDATE
 * on an object without an update table, -4 when the host refuses the action (event 3072 answers 1), -5 for a state
 * that does not parse or an unknown action; a change that fails stops the application with its code (-1 a row not
 * found or a value the validation rule refuses, -2 a column outside 1 .. count - 1, -5 a text that is no value of
 * its type), the changes before it staying applied, and the action is not carried out. An empty action applies
 * the state only.
 *
 * rpGenerateHTMLForm writes the input form of rows firstRow to lastRow (from 1; 0 or less: from the first, to the
 * last) over the columns of tab positions firstTab to lastTab (0 or less: from the first, to the last), posted to
 * `action` (an empty text posts to the page itself; null writes no form element around the fields): *formText
 * receives the form and *styleText its style text, both new texts that the host frees with
 * rpStgFree. 0; -5 without an object or for an object that has no form (a graph).
 *
 * rpSaveAsAscii writes the laid-out report as separated text: one line per layout row of every band, `separator`
 * after every field, `quote` around its text and `lineEnd` after every line (null texts write nothing).
 * `headers` non-zero keeps line breaks inside values; 0 turns each into a blank. 1; -1 without an object or when
 * the file cannot be written (a file there before stays whole). The text is written in code page 1252.
 *
 * rpSaveAsFormattedText writes the same text in the text encoding `encoding` (2 code page 1252, 4 UTF-8, 8 UTF-16
 * little-endian, 9 UTF-16 big-endian; a UTF-16 file begins with its byte-order mark). A character that the
 * encoding cannot hold (one outside code page 1252, a surrogate without its partner) is never written as another:
 * the export fails, and the object's message text (rpGetMessageText) names its line, object and character. -1 also
 * for an encoding code that names none. */
RP_API int32_t rpBuildXHTMLTemplate(RPHwnd window, RPChar** text, int32_t* length);
RP_API int32_t rpGenerateHTMLForm(RPHwnd window, RPChar** formText, RPChar** styleText, const RPChar* action,
                                  int32_t firstRow, int32_t lastRow, int32_t firstTab, int32_t lastTab,
                                  intptr_t reserved);
RP_API int16_t rpSetHTMLAction(RPHwnd window, const RPChar* action, const RPChar* state);
RP_API int32_t rpSaveAsAscii(RPHwnd window, const RPChar* fileName, const RPChar* separator, const RPChar* quote,
                             const RPChar* lineEnd, int32_t headers);
RP_API int32_t rpSaveAsFormattedText(RPHwnd window, const RPChar* fileName, const RPChar* separator,
                                     const RPChar* quote, const RPChar* lineEnd, int32_t headers, int32_t encoding);
/* The host's web load callback: fetches the picture `name` names (an address of its web server, say) into a local
 * file and writes that file's name (UTF-16, at most `capacity` units and a terminating 0) into `file`; nonzero when
 * it did. */
typedef int32_t (*RPWebLoadFunc)(const RPChar* name, RPChar* file, int32_t capacity);
RP_API int32_t rpSetWebLoadCallback(RPHwnd window, intptr_t callback);

/* The host's graph-image callback, called for every graph that an HTML page of the object shows: `png` holds
 * `length` bytes of the graph's picture, drawn at the graph object's size in screen pixels; `objectName` is the
 * graph object's name and `row` the row the page draws it for (from 1; 0 outside the rows). The callback stores
 * the image's source, the text the page's IMG element takes as its SRC, into `source` (`capacity` characters,
 * the terminating 0 included) and answers nonzero; 0 leaves the source empty. Graphs are on a page when the
 * object's htmlgen.renderGraph is yes.
 *
 * rpSetGraphImageCallback keeps the callback and its `context` until the definition is compiled again; a null
 * callback takes it away (graphs then get an empty source and no picture is drawn). 0; -5 without an object. */
typedef int32_t (*RPGraphImageFunc)(intptr_t context, const unsigned char* png, int64_t length,
                                    const RPChar* objectName, int32_t row, RPChar* source, int32_t capacity);
RP_API int32_t rpSetGraphImageCallback(RPHwnd window, RPGraphImageFunc callback, intptr_t context);

/* rpGenJSFile writes the client script support file that generated pages may reference in place of carrying the
 * library: a heading comment, then, for each option word that is exactly 1, the common control library, the date
 * and time functions, the number functions and the string functions, in that order. clientEvents,
 * clientScriptable and javaScript40 switch those features of the library on. The file is UTF-8, written beside its
 * target and renamed over it. 0; 0x80004005 for a null or empty name and when the file cannot be written whole (a
 * file there before stays as it was); 0x80000000 when it cannot be created (a directory that does not exist). A
 * null `options` writes the heading only. */
typedef struct RPGenJSOptions {
  int32_t common;
  int32_t dateTime;
  int32_t number;
  int32_t string;
  int32_t clientEvents;
  int32_t clientScriptable;
  int32_t javaScript40;
} RPGenJSOptions;
RP_API int32_t rpGenJSFile(const RPChar* fileName, const RPGenJSOptions* options);

/* ---- Messages and host switches ---- */

/* Sends a message to the control window (recordpane/messages.h) and answers its result; 0 when no control stands
 * behind the window. */
RP_API int32_t rpSendMessage(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam);
/* The object's message text (empty when no operation left one; null when no object stands behind the window).
 * Valid until the next call into the object. */
RP_API const RPChar* rpGetMessageText(RPHwnd window);
/* The first value of the object that could not be evaluated: an expression (a computed field, a group key, an
 * attribute) whose text does not compile, so that it shows its constant, mostly a blank. Empty while there is none;
 * null when no object stands behind the window. Valid until the next call into the object. */
RP_API const RPChar* rpGetEvaluationFault(RPHwnd window);
/* Keeps the host's drawing-cache switch (nonzero on) in the object; nested reports take their parent's: 0. */
RP_API int16_t rpGDICacheControl(RPHwnd window, int32_t on);
/* Replaces the control's style word; the split-pane child windows follow its split bits: 0. */
RP_API int32_t rpStyleChange(RPHwnd window, uint32_t style);
/* The month and day names that the object's date formats write: 12 short month names, 12 month names, 7 short
 * day names and 7 day names, Sunday first (a null element is an empty name). A null table keeps the English names
 * of its kind; four null tables go back to the English names altogether. 0. */
RP_API int16_t rpSetDateNames(RPHwnd window, const RPChar* const* shortMonths, const RPChar* const* months,
                              const RPChar* const* shortDays, const RPChar* const* days);
/* Sets (nonzero) or clears the mark of drawing in printer coordinates: 0. */
RP_API int16_t rpSetDrawFlag(RPHwnd window, int32_t drawing);
/* The object behind the window; null when none, and for a nested child that its host released through the external
 * call-in table (recordpane/callin.h). */
RP_API RPObject rpGetProgram(RPHwnd window);
/* 1 when the object answers every prompt at once instead of asking (its quiet flag); 0 otherwise or for null. */
RP_API int32_t RP_User_Prompts_Are_NOT_Allowed(RPObject object);
/* Destroys a window-less object: 0. */
RP_API int32_t DS_Destroy(RPObject object);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_CONTROL_H */
