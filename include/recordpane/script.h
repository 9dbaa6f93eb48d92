/* The Recordpane engine: the host's script face. C99.
 *
 * A script context (RPScriptContext) stands for the host's script machine. Passed to rpCompile, it lets events
 * carry object references, and lets a host read and write the object by dot paths:
 *
 *   rpScriptGetPath(context, root, u"data.primary[2]", &value, error, 200)   the second row's values
 *   rpScriptSetPath(context, root, u"name[3]", &text, error, 200)            one item
 *   rpScriptSetPath(context, root, u"title.font.face", &text, error, 200)    an attribute
 *
 * A path is a sequence of steps joined by "."; a step is a word (letters, digits, "_", "$" and "#") and, in
 * brackets, unsigned indices joined by ",". The root is the control's object storage (rpCreateObjectStorage). A
 * failure of a step is a run-time error: it is offered to the host object's "error" handler first, and otherwise
 * ends the path with its number (0x5038 an unknown first word, 0x5039 a value of the wrong kind, 0x503A a wrong
 * index count, 0x503B no such property, 0x504F a bad column or size, 0x5050 a bad row or an empty range, 0x501A a
 * failed number read) and its text.
 *
 * Values (RPScriptValue) that the engine hands out own what they point to (texts, arrays, structures, references):
 * free each with rpScriptValueFree. Values that the host passes in are only read. */
#ifndef RECORDPANE_SCRIPT_H
#define RECORDPANE_SCRIPT_H

#include <stddef.h>
#include <stdint.h>

#include "recordpane/control.h"
#include "recordpane/rows.h"
#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Value kinds. */
#define RP_SCRIPT_INTEGER 1        /* whole: 16 bits */
#define RP_SCRIPT_LONG 2           /* whole: 32 bits */
#define RP_SCRIPT_REAL 3           /* real: a 4-byte float */
#define RP_SCRIPT_DOUBLE 4         /* number */
#define RP_SCRIPT_DECIMAL 5        /* decimal */
#define RP_SCRIPT_TEXT 6           /* text */
#define RP_SCRIPT_BOOLEAN 7        /* whole */
#define RP_SCRIPT_ANY 8            /* an array (flag RP_SCRIPT_FLAG_ARRAY): pointer */
#define RP_SCRIPT_UINTEGER 9       /* whole: 16 bits, unsigned */
#define RP_SCRIPT_ULONG 10         /* number: 32 bits, unsigned */
#define RP_SCRIPT_BLOB 11          /* always null here */
#define RP_SCRIPT_DATE 12          /* dateTime */
#define RP_SCRIPT_TIME 13          /* dateTime */
#define RP_SCRIPT_DATETIME 14      /* dateTime */
#define RP_SCRIPT_STRUCTURE 0xC000 /* pointer */
#define RP_SCRIPT_ERROR_ACTION 0x4016
#define RP_SCRIPT_REFERENCE 0x409F /* an object reference: pointer */

/* Flags. */
#define RP_SCRIPT_FLAG_NULL 0x0001
#define RP_SCRIPT_FLAG_ARRAY 0x2000
/* Set on the values the engine hands out whose data a script holds by pointer: texts, doubles, decimals, blobs,
 * dates and times, values of kind any (arrays among them), structures and references. A host may leave it clear
 * in the values it passes. */
#define RP_SCRIPT_FLAG_HELD 0x0D00

/* Actions an "error" handler answers: go on with a null result, go on with the handler's value. Any other raises. */
#define RP_SCRIPT_ERROR_GO_ON 1
#define RP_SCRIPT_ERROR_GO_ON_WITH_VALUE 3

typedef struct RPScriptValue {
  uint16_t kind;
  uint16_t flags;
  union {
    int32_t whole;
    float real;
    double number;
    RPDecimal decimal;
    RPDateTime dateTime;
    const RPChar* text;
    void* pointer;
  } value;
} RPScriptValue;

/* The root reference of a control. */
typedef struct RPScriptRoot RPScriptRoot;
/* One call of a script function: its arguments in, its result or run-time error out. */
typedef struct RPScriptFrame RPScriptFrame;

RP_API RPScriptContext* rpScriptContextCreate(void);
/* Frees the context and every value it still holds. Free the objects compiled with it first. */
RP_API void rpScriptContextFree(RPScriptContext* context);
/* While set, the engine shows no message box or dialog of its own. */
RP_API void rpScriptContextSetNoDialog(RPScriptContext* context, int noDialog);

/* ---- Host objects: what the host's script holds for a control ---- */

/* A new host object; 0 for a null context. It lives as long as the context. */
RP_API uintptr_t rpScriptHostObjectCreate(RPScriptContext* context);
/* The texts the object answers: 3 its accessible name, 4 its description, 16 its text (with "&" before the
 * accelerator). 0, or -5 for an unknown object. */
RP_API int rpScriptHostObjectSetText(RPScriptContext* context, uintptr_t object, int query, const RPChar* text);
/* Its accessible role (long query 5). */
RP_API int rpScriptHostObjectSetRole(RPScriptContext* context, uintptr_t object, int32_t role);
/* The host object of the control whose rows went last to the application server: a send (the semantic table's
 * SendResultSetToServer) hands it over before the results begin, so that the server side can tell whose results it
 * takes. 0 when no control sent rows yet, when the last one has no host object, or for a null context. */
RP_API uintptr_t rpScriptResultsSender(RPScriptContext* context);

/* The "error" event: the error's number and text, three further texts, the line, and, by reference, the action
 * (starting 0) and the value to go on with (starting a null RP_SCRIPT_ANY; a value the handler stores is read,
 * never freed, by the engine). Answers nonzero when it ran. */
typedef int (*RPScriptErrorHandler)(void* user, uint16_t number, const RPChar* text, const RPChar* text1,
                                    const RPChar* text2, const RPChar* text3, uint16_t line, int32_t* action,
                                    RPScriptValue* returnValue);
/* Installs the handler (null removes it). 0, or -5 for an unknown object. */
RP_API int rpScriptHostObjectSetErrorHandler(RPScriptContext* context, uintptr_t object, RPScriptErrorHandler handler,
                                             void* user);

/* ---- Object storage ---- */

/* The root reference of the control window's object (or, window 0, of the window-less object that hostObject
 * stands for), which the host object then stands for. Null when no object stands behind them. */
RP_API RPScriptRoot* rpCreateObjectStorage(RPHwnd window, uintptr_t hostObject, RPScriptContext* context);
/* Frees a root reference; null is ignored. */
RP_API void rpScriptRootFree(RPScriptRoot* root);
/* The root as a reference value (RP_SCRIPT_REFERENCE), from which a host's own script machine starts a path with
 * the script functions below; freed as any value. 0; -5 without a context, root or value, or when memory runs
 * out (no reference is then held). */
RP_API int rpScriptRootValue(RPScriptContext* context, const RPScriptRoot* root, RPScriptValue* value);

/* ---- Paths: 0, the error's number (its text in errorText, cut to capacity - 1 units and terminated), or -2 for
 * a path that is not one (a word missing, a character a word cannot hold, an index that is not a number). ---- */

/* Reads a path: a value, or a reference (RP_SCRIPT_REFERENCE) when the path ends at an object. */
RP_API int32_t rpScriptGetPath(RPScriptContext* context, const RPScriptRoot* root, const RPChar* path,
                               RPScriptValue* result, RPChar* errorText, int32_t capacity);
/* Assigns a value: data of a column or the rows, or an attribute. */
RP_API int32_t rpScriptSetPath(RPScriptContext* context, const RPScriptRoot* root, const RPChar* path,
                               const RPScriptValue* value, RPChar* errorText, int32_t capacity);
/* Calls the method the last step names with `count` arguments. */
RP_API int32_t rpScriptCallPath(RPScriptContext* context, const RPScriptRoot* root, const RPChar* path,
                                const RPScriptValue* arguments, int32_t count, RPScriptValue* result, RPChar* errorText,
                                int32_t capacity);

/* ---- Values ---- */

/* Frees what a value that the engine handed out owns, and makes it a null RP_SCRIPT_ANY. */
RP_API void rpScriptValueFree(RPScriptContext* context, RPScriptValue* value);
/* A text value (a copy of the text); null text gives a null text value. */
RP_API void rpScriptText(RPScriptContext* context, const RPChar* text, RPScriptValue* value);
/* A decimal value of the number a text writes in digits ("-12.50", "9223372036854775807"): 0; -5, and a null
 * decimal value, for a text that is no number or one beyond a decimal's 34 digits. */
RP_API int rpScriptDecimal(RPScriptContext* context, const RPChar* text, RPScriptValue* value);
/* An array of `count` null elements (bounds 1 .. count), or a structure of `count` null fields. */
RP_API int rpScriptArrayCreate(RPScriptContext* context, int32_t count, RPScriptValue* value);
RP_API int rpScriptStructureCreate(RPScriptContext* context, int32_t count, RPScriptValue* value);
/* The element or field count of an array or structure; -5 for another value. */
RP_API int32_t rpScriptArrayLength(RPScriptContext* context, const RPScriptValue* value);
/* Element `index` (from 1) as a new value, freed with rpScriptValueFree. 0; -5 for another value or no element. */
RP_API int rpScriptArrayGet(RPScriptContext* context, const RPScriptValue* value, int32_t index,
                            RPScriptValue* element);
/* Stores a copy of `element` as element `index` (from 1). 0; -5 for another value or no element. */
RP_API int rpScriptArraySet(RPScriptContext* context, RPScriptValue* value, int32_t index,
                            const RPScriptValue* element);
/* The value as a text: a text as it is, numbers in their shortest form with ".", dates and times in ISO form
 * ("2024-01-31 08:05:09"), a reference as its path, "null!" for null. Its length; the copy is cut to capacity - 1
 * units and terminated. -5 for an array or structure. */
RP_API int32_t rpScriptValueText(RPScriptContext* context, const RPScriptValue* value, RPChar* buffer,
                                 int32_t capacity);

/* ---- The script functions, for a host's own script machine ---- */

/* A frame of `count` arguments (copied). Null without a context, for a negative count or one beyond what memory
 * can hold, or when memory runs out. */
RP_API RPScriptFrame* rpScriptFrameCreate(RPScriptContext* context, const RPScriptValue* arguments, int32_t count);
RP_API void rpScriptFrameFree(RPScriptFrame* frame);
/* The frame's result as a new value; -6 when it has none. */
RP_API int rpScriptFrameResult(RPScriptFrame* frame, RPScriptValue* result);
/* The number of the run-time error that ended the call (its text into errorText), or 0. */
RP_API int32_t rpScriptFrameError(RPScriptFrame* frame, RPChar* errorText, int32_t capacity);

/* Each takes its arguments from the frame and answers 1 when it set the result or did its work, else 0 (the
 * frame then holds the run-time error) or 1 after an "error" handler went on. */
RP_API int rpGetProperty(RPScriptFrame* frame, int32_t count);     /* reference, word, last-step flag */
RP_API int rpGetPropertyItem(RPScriptFrame* frame, int32_t count); /* ... word, index count, index array, flag */
RP_API int rpSetProperty(RPScriptFrame* frame, int32_t count);     /* reference, word, value */
RP_API int rpSetPropertyItem(RPScriptFrame* frame, int32_t count); /* ... index count, index array, value */
RP_API int rpInvokeMethod(RPScriptFrame* frame, int32_t count);    /* reference, method name, arguments */
/* Reference: the frame's use of it is let go, its record with the last use; a null reference is ignored. Always 1. */
RP_API int rpDestroyObjectStorage(RPScriptFrame* frame, int32_t count);

#ifdef __cplusplus
}
#endif

#endif
