/* The Recordpane engine: the exported C interface. C99; every function is safe to call with a stale handle.
 *
 * Objects: rpCompile turns a text definition into a compiled object (RPObject). A control window
 * (rpCreateWindow) shows and edits it; most operations are messages to that window (RPM_ below, sent with
 * rpwSendMessage of recordpane/window.h). Every handle is checked against the engine's table of live objects: a
 * freed object or a destroyed window is refused with the function's failure code and is never touched.
 *
 * Text is UTF-16 (RPChar), terminated by a zero unit. Texts that the engine hands out are freed with rpStgFree.
 * Events reach the host as WM_COMMAND at the control's parent window (the control id in the low 16 bits of wParam,
 * the event code in the high 16 bits, the control window in lParam), or through a notification function.
 *
 * Threads: the engine is not thread-safe; it runs on one thread, the host's user-interface thread. That is the
 * thread that made the first window still alive (the first control, or its parent). While any window lives, a call
 * from another thread, through any header, answers its failure code (null, 0 or a negative code, as for a handle
 * that names nothing) and changes nothing; rpGetProgress, rpRemovePendingFiles, rpGetLastFileError and the value
 * objects' functions of recordpane/resultset.h (rpValue...) are the exceptions, which any thread may call. Once the
 * last window is destroyed, the next thread to make one owns the engine. */
#ifndef RECORDPANE_RECORDPANE_H
#define RECORDPANE_RECORDPANE_H

#include <stddef.h>
#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Compiled objects ---- */

/* Compiles a definition. Answers the new object, or null: then errorText (when not null) receives the message,
 * cut to errorCapacity - 1 units and terminated; a syntax error names its line and column. Without a buffer
 * (errorText null or errorCapacity 0) the message is shown in a message box titled "Recordpane Error", unless the
 * definition says nouserprompt=yes or the script context asks for no dialogs. scriptContext is the host's script
 * context, or null. */
RP_API RPObject rpCompile(const RPChar* syntax, RPChar* errorText, size_t errorCapacity,
                          RPScriptContext* scriptContext);

/* Frees a compiled object. A control window that shows it loses its link first and stays a window without object.
 * While the object is in use further up the call chain (inside an event), its memory is released when that use
 * ends. Answers 1, or 0 for null, a handle that is not a live object, or a nested report's child (which its parent
 * keeps and frees). */
RP_API int rpFree(RPObject object);

/* 1 when the object is alive: a windowed object when `window` is a live window, a window-less one when it is a
 * live object (and its window, when it has one, is alive). 0 otherwise. */
RP_API int rpValidateInstance(RPObject object, RPHwnd window);

/* Frees a text that the engine handed out (rpDescribe, rpModify, rpSyntaxFromSQL of recordpane/generation.h). Null is
 * ignored. */
RP_API void rpStgFree(RPChar* text);

/* Sets the list of libraries that pictures are loaded from. Answers 0, or -5 when no live object. */
RP_API int rpSetLibrary(RPObject object, const RPChar* libraries);

/* A new object read from entry `entry` of the first of `count` libraries (directories, opened as named) that holds
   it: its compiled form "ENTRY.rpo", or, when a library has no compiled form, its definition "ENTRY.rps", compiled
   with `scriptContext`. Null when no library holds the entry, the entry name is no plain file name, or the
   definition does not compile. */
RP_API RPObject rpLoadLibrary(const RPChar* const* libraries, int count, const RPChar* entry,
                              RPScriptContext* scriptContext);

/* Writes the object's compiled form as entry `entry` of library `library` (a directory, made when missing); the
   entry is named "ENTRY.rpo" when `entry` holds no dot. Answers 1 when the whole entry was written, 0 otherwise;
   a failed write leaves the entry that was there before as it was. */
RP_API int16_t rpSaveLibrary(RPObject object, const RPChar* library, const RPChar* entry);

/* A new object rebuilt from a compiled image of `length` bytes in memory (the bytes of a library entry). Null when
   the image is not a whole compiled form of version 1150 or later. */
RP_API RPObject rpLoadMemory(const void* image, int64_t length);

/* Whether query mode can be used on the object: 1, 0 when not, -5 when there is none. The object is the window's
   when `object` is null. */
RP_API int32_t rpCanChangeQryMode(RPHwnd window, RPObject object);

/* ---- Control windows ---- */

/* Engine bits in the low word of the style argument. */
#define RP_STYLE_HSCROLL 0x1u
#define RP_STYLE_WINDOWLESS 0x400u
#define RP_STYLE_RIGHT_TO_LEFT 0x800u

/* Creates a control window of class "kfrp115" for the object. className and module are not used. A window-less
 * object (RP_STYLE_WINDOWLESS) gets no window while the data-store window behaviour is 0: it is then set up
 * without one and null is answered. Null also for a null or stale object and when the window cannot be made. */
RP_API RPHwnd rpCreateWindow(const RPChar* className, const RPChar* windowName, uint32_t style, int x, int y, int width,
                             int height, RPHwnd parent, intptr_t id, void* module, RPObject object);
RP_API RPHwnd rpCreateWindowEx(uint32_t exStyle, const RPChar* className, const RPChar* windowName, uint32_t style,
                               int x, int y, int width, int height, RPHwnd parent, intptr_t id, void* module,
                               RPObject object);

/* Sets whether window-less objects get a window (1 at start-up); answers the previous setting, or -1 (and sets
 * nothing) on another thread than the engine's. */
RP_API int32_t rpSetDataStoreHWndBehavior(int32_t behaviour);

/* The window procedure of the control class. */
RP_API RPLResult rpWinProc(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam);

/* ---- Describe and modify ---- */

/* Answers a describe request of the object behind the control window (several answers separated by line feeds;
 * "?" and "!" are answers). Null when no object stands behind the window. Free the answer with rpStgFree. */
RP_API RPChar* rpDescribe(RPHwnd window, const RPChar* request);

/* Applies a modify request. Answers null on success, else an error text (free it with rpStgFree). */
RP_API RPChar* rpModify(RPHwnd window, const RPChar* request);

/* ---- Events ---- */

/* The host's notification function: called for each event of a window-less object, or of a control that has no
 * parent to notify. message is WM_COMMAND; wParam and lParam as for WM_COMMAND. */
typedef void (*RPNotifyFunc)(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam, void* scriptContext,
                             uintptr_t hostObject);

/* Registers the notification function of an object (null removes it). Answers 0, or -5 when no live object. */
RP_API int DS_SetNotifyFunc(RPObject object, RPNotifyFunc notify);

/* The host's answer to the event that is running: the object is the one behind `window`, or `object` when the
 * window is null. Answers 0, or -5 when no live object stands behind the arguments. */
RP_API int rpSetRC(RPHwnd window, int32_t answer, RPObject object);

/* The eight arguments of the event that is running (slots 1 to 8), or null when no live object. They are valid
 * while the event runs; outside an event they are all 0. */
RP_API const intptr_t* rpGetNotifyArgs(RPHwnd window, RPObject object);

/* Enables events: one bit per event in each of the two masks (all set at creation). Answers 0, or -5. */
RP_API int rpSetEventFlags(RPHwnd window, uint32_t firstMask, uint32_t secondMask, RPObject object);

/* ---- Files ---- */

/* Why the last save of a file on this thread failed (a save of rows, a report file, a print into a file), as the
 * system says it, with the file: "No space left on device: /data/out.pdf", in UTF-8. Copies at most `capacity`
 * bytes with the terminator and answers the length of the whole text; 0, with an empty text, when the last save
 * that began did not fail on its file. */
RP_API int rpGetLastFileError(char* text, int capacity);

/* While `path` (UTF-8, as a save is given it) is not null, a save on this thread of that file (a save of rows, a
 * report file, a print into a file) that succeeds keeps its new content aside, whole and on the disk, in place of
 * replacing the file: for a host that judges the step only after it (rpGetEvaluationFault). rpPlaceDeferredSaves(1)
 * then puts every kept file in place in the order they were saved, rpPlaceDeferredSaves(0) drops them, the files
 * keeping their old content; a null path ends deferring and keeps what is kept. A device or a pipe takes its bytes
 * as they are written. rpPlaceDeferredSaves answers 1, or 0 when a kept file could not be put in place
 * (rpGetLastFileError says why). */
RP_API void rpDeferSavesOf(const char* path);
RP_API int rpPlaceDeferredSaves(int place);

/* Ends the programs that saves and prints in progress run (a PostScript converter) and removes the private files
 * and temporary directories they are writing; the targets keep their old content. For a host that ends on a
 * signal: it is async-signal-safe, to be called from the handler. */
RP_API void rpRemovePendingFiles(void);

/* ---- Progress ---- */

/* What the long step that runs now has done, for a host that shows it from a thread of its own while the engine
 * works: a save of rows (done of total rows), an import of a text or CSV file (done rows; bytesDone of the file's
 * bytesTotal, -1 for a text that is no file), or a wait for a database lock that another connection holds
 * (waitedMilliseconds so far; it stands over the step it holds up). `running` is 0 once the step has ended: the
 * figures are then those it ended with, until the next step starts. Safe to call from any thread at any time. */
enum {
  RP_PROGRESS_NONE = 0,
  RP_PROGRESS_SAVING_ROWS = 1,
  RP_PROGRESS_IMPORTING_ROWS = 2,
  RP_PROGRESS_WAITING_FOR_LOCK = 3
};
typedef struct RPProgress {
  int32_t kind;
  int32_t running;
  int64_t done;
  int64_t total; /* -1: not known */
  int64_t bytesDone;
  int64_t bytesTotal; /* -1: not known */
  int64_t waitedMilliseconds;
} RPProgress;
RP_API void rpGetProgress(RPProgress* progress);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_RECORDPANE_H */
