/* The host's side of the engine's window system: classes, windows and messages, enough for a host to give a
 * control a parent window and take its events. C99. The first window still alive makes its thread the engine's
 * one thread (recordpane/recordpane.h): from another thread every function here answers its failure. */
#ifndef RECORDPANE_WINDOW_H
#define RECORDPANE_WINDOW_H

#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define RP_WS_POPUP 0x80000000u
#define RP_WS_CHILD 0x40000000u
#define RP_WS_VISIBLE 0x10000000u

/* Registers a window class with its procedure. Answers 1, or 0 when the name is taken or empty. */
RP_API int rpwRegisterClass(const RPChar* name, RPWindowProc proc);
/* Creates a window; a child (RP_WS_CHILD) needs a parent and takes `id` as its control id. 0 on failure. */
RP_API RPHwnd rpwCreateWindow(uint32_t exStyle, const RPChar* className, const RPChar* windowName, uint32_t style,
                              int x, int y, int width, int height, RPHwnd parent, intptr_t id, RPLParam createParam);
/* Destroys a window and its children. Answers 1, or 0 for a dead handle. */
RP_API int rpwDestroyWindow(RPHwnd window);
RP_API int rpwIsWindow(RPHwnd window);
/* Calls the window's procedure at once; 0 for a dead handle. */
RP_API RPLResult rpwSendMessage(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam);
/* Queues the message for the window, to be handled once the messages before it are; 1, or 0 for a dead handle. */
RP_API int rpwPostMessage(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam);
/* The default handling of a message. */
RP_API RPLResult rpwDefWindowProc(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam);
RP_API RPHwnd rpwGetParent(RPHwnd window);
/* Gives the keyboard focus to a window (a host passes its own focus on to its control this way). Answers the window
 * that had the focus, 0 when none did or the handle is dead. */
RP_API RPHwnd rpwSetFocus(RPHwnd window);
/* Shows a top-level window on the screen and runs the messages of every window until it is destroyed (closing it
 * destroys it, unless its procedure takes RP_WM_CLOSE) or hidden. Message boxes are shown to the user meanwhile.
 * Answers 1 once it is gone or hidden; -1 when no screen can be opened; 0 for a dead handle. */
RP_API int rpwRunShown(RPHwnd window);
/* Shows (`show` nonzero) or hides a window. Answers 1, or 0 for a dead handle. */
RP_API int rpwShowWindow(RPHwnd window, int show);
/* Marks the whole client area of a window to be painted again, with `erase` nonzero its background too. Answers 1,
 * or 0 for a dead handle. */
RP_API int rpwInvalidateRect(RPHwnd window, int erase);

/* Puts a named value on a window (the host's control-data block goes on a control as "CTLDATA"); 0 removes it.
 * Answers 1, or 0 for a dead handle or an empty name. */
RP_API int rpwSetProp(RPHwnd window, const RPChar* name, intptr_t value);

/* Hears accessibility events `min` .. `max` (0x8000 create, 0x8001 destroy, 0x8005 focus, 0x800A state change) of
 * every window, in process and at once: the event, the window, the object id (-4 the client area) and the child
 * id. Answers the hook, 0 for a null procedure or an empty range. */
typedef void (*RPWinEventProc)(void* context, uint32_t event, RPHwnd window, int32_t objectId, int32_t childId);
RP_API intptr_t rpwSetWinEventHook(uint32_t min, uint32_t max, RPWinEventProc proc, void* context);
/* 1, or 0 for a handle that is not a hook. */
RP_API int rpwUnhookWinEvent(intptr_t hook);

/* A device context of a window, for the calls that draw into one (the graph's show calls). */
typedef struct RPDeviceContextTag* RPHdc;
/* What rpwBeginPaint hands over: the context, whether the background is still to be erased, and the bounds of the
 * update region in client coordinates. */
typedef struct RPPaintStruct {
  RPHdc dc;
  int32_t erase;
  int32_t left, top, right, bottom;
} RPPaintStruct;
/* In a window's RP_WM_PAINT: takes over its update region (the window is valid from then on) and answers the
 * context set up for it, clipped to that region; 0 for a dead or hidden window. Every context it answers is given
 * back by rpwEndPaint. */
RP_API RPHdc rpwBeginPaint(RPHwnd window, RPPaintStruct* paint);
/* Ends the paint of rpwBeginPaint: the context's state goes back and its handle is dead. Answers 1, or 0 for a
 * paint this window did not begin. */
RP_API int rpwEndPaint(RPHwnd window, const RPPaintStruct* paint);
/* A context of the window's client area outside a paint, clipped to its visible part; 0 for a dead or hidden
 * window. Given back by rpwReleaseDC. */
RP_API RPHdc rpwGetDC(RPHwnd window);
/* Gives back a context of rpwGetDC. Answers 1, or 0 for a context this window did not hand out. */
RP_API int rpwReleaseDC(RPHwnd window, RPHdc dc);

/* A memory context of width x height pixels (1 to 32767 each, 2^28 in all), white, that a control can be painted
 * into (the external call-in table's PaintIntoRect); 0 for another size. Freed by rpwDeleteMemoryDC. */
RP_API RPHdc rpwCreateMemoryDC(int32_t width, int32_t height);
/* Writes what a memory context holds into a PNG file (a UTF-8 path). Answers 1; 0 for a handle that is no live
 * memory context; -1 when the file cannot be written. */
RP_API int rpwWriteMemoryDCPng(RPHdc dc, const char* path);
/* Frees a memory context. Answers 1, or 0 for a handle that is no live memory context. */
RP_API int rpwDeleteMemoryDC(RPHdc dc);

/* Buttons, icon and answers of rpwMessageBox. */
#define RP_MB_OK 0x0u
#define RP_MB_YESNO 0x4u
#define RP_MB_ICONQUESTION 0x20u
#define RP_MB_DEFBUTTON2 0x100u
#define RP_IDOK 1
#define RP_IDYES 6
#define RP_IDNO 7
/* A message box owned by a window (0 for none): modal while a window is shown by rpwRunShown; at other times it is
 * not shown and answers its default button. Answers the button chosen, 0 when it could not be shown. */
RP_API int rpwMessageBox(RPHwnd owner, const RPChar* text, const RPChar* caption, unsigned type);

/* Receives the text and caption (terminated, valid during the call) of every message that reaches no person: a
 * message box while no window is shown by rpwRunShown (it answers its default button), and every box that an
 * object keeps back because it shows none (recordpane.nouserprompt=yes): a crosstab that holds fewer columns than
 * its data, a web-service error, a database error, a refused item, an expression that does not compile; and, once
 * per object and size, a band height or report width held at the largest window coordinate (32767 pixels). */
typedef void (*RPMessageLogProc)(void* context, const RPChar* text, const RPChar* caption);
/* Sets the procedure that receives those messages (null: none) with the context it is given; the last one set
 * takes them all. */
RP_API void rpwSetMessageLog(RPMessageLogProc proc, void* context);

/* Paints a control window, as laid out for its client size, into a PNG file (a UTF-8 path), whether or not the
 * window is shown. Answers 1; -5 when the window is no control with an object; -1 when the file cannot be
 * written. */
RP_API int rpPaintToPng(RPHwnd control, const char* path);
/* Prints the control's report, with real text, into the PDF file `path` (UTF-8): the pages, copies, newspaper
 * columns and sheets across that its print settings ask for. Answers 1; -1 when the file cannot be written, a
 * print job of the control is already running or the job was ended; -5 when the window is no control with an
 * object. */
RP_API int rpPrintToPdf(RPHwnd control, const char* path);
/* Prints an object to paper on the printer of its print settings: print.printername (the default printer when it
 * names none, or names a missing one and print.canusedefaultprinter is on), whose port takes the document to a
 * print queue or a file; print.filename, when set, is the file printed into. With `showCancelDialog` (and prompts
 * allowed) a modeless dialog shows the page being prepared, and its Cancel button ends the job. Answers 0 when the
 * job completed; -1 when no printer is available, the job could not start, was cancelled or failed, or the object
 * is a nested report's child; -5 when no object stands behind the handle. */
RP_API int rpPrintObject(RPObject object, int showCancelDialog);

/* Saves the rows of a control's primary buffer into a data file (a UTF-8 path) of a save type: 1 Excel 2
 * worksheet, 2 tab-separated text, 3 CSV, 4 SYLK, 5 WKS, 6 WK1, 7 DIF, 8 dBASE II, 9 dBASE III, 10 SQL, 12 report
 * file (the whole object with its rows, recordpane/report.h), 15 Excel 5 workbook, 20 Excel 97 workbook, 22 Excel
 * 2007 workbook, 23 Excel 2007 binary workbook; a negative type saves the type of its absolute value with a header
 * row; a type outside 1 to 23 saves text. `encoding` is a text encoding code (2 code page 1252, 4 UTF-8, 8 UTF-16
 * little-endian, 9 UTF-16 big-endian). The pending edit is accepted first. Answers the number of rows saved; -5 when
 * the window is no control with an object; -1 when the type is no row type or is not available, the rows do not fit
 * the format, or the file cannot be written (an earlier file then stays whole). */
RP_API int32_t rpSaveRowsToFile(RPHwnd control, const char* path, int32_t type, int32_t encoding);

/* The save-as request of RPM_SAVEAS: a terminated file name (an empty one asks the user), the save type (negative:
 * with a header row; 0 or 999: ask for it) and the encoding code, which with RP_SAVEAS_ONLY_ASK only records the
 * choice in the block. RPM_SAVEAS answers the rows saved (1 for XML), 1 after a choice only, -2 when no file was
 * chosen, -1 on failure. Without a block the message's wParam is the type and the file is asked for. */
#define RP_SAVEAS_ONLY_ASK 0x8000
typedef struct RPSaveAsBlock {
  RPChar fileName[256];
  int32_t type;
  int32_t encoding;
} RPSaveAsBlock;

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_WINDOW_H */
