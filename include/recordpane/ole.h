/* In-place editing of OLE objects: the activation record that the engine shares with its host, and the functions
 * through which the host's frame activates, deactivates and resizes the object being edited in place. C99.
 *
 * Every function takes the control window. The record is made with the first OLE object painted and lives as long
 * as the Recordpane; the host reads the fields the engine writes and writes its own (marked "host"). */
#ifndef RECORDPANE_OLE_H
#define RECORDPANE_OLE_H

#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RPOleActivationRecord {
  void* instance;         /* the Recordpane of the active object; set on activation */
  RPHwnd controlWindow;   /* its control window; set on activation */
  RPHwnd hostWindow;      /* host: a window placed inside the frame's border space */
  void* activeObject;     /* the object active in place; null when none */
  uintptr_t serverObject; /* that object's server object */
  int32_t eventResult;    /* host: answered to the server after the "ask" event */
  int32_t eventArgument;  /* stored for the host before the "tell" event */
  int16_t topLevel;       /* host: the frame is the control's topmost ancestor rather than its parent */
  uint8_t reserved[16];
} RPOleActivationRecord;

/* A notification from an object's server: its code (0 to 87) and the value, window or rectangle that goes with
 * it, in and out. */
typedef struct RPOleNotification {
  uint32_t code;
  uint32_t reserved;
  union {
    int32_t value;
    RPHwnd window;
    int32_t rect[4]; /* left, top, right, bottom */
  } data;
} RPOleNotification;

/* The activation record of the control, or null (no control, or no OLE object painted yet). */
RP_API RPOleActivationRecord* rpOleGetControlInfo(RPHwnd window);
/* With `release` 0 every OLE object sends its rows again at its next paint; otherwise their server objects are
 * released, and the next paint makes them anew. */
RP_API void rpOleReset(RPHwnd window, int32_t release);
/* Tells the object active in place that the frame became active (1) or inactive (0); nothing when none is. */
RP_API void rpOleIPactivate(RPHwnd window, int32_t active);
/* Ends in-place editing. 1 when it ended (or nothing was to end); 0 without an object active in place, or when its
 * server is busy: the deactivation is then tried again once from the message loop (without `noRepost`), and
 * `closeWindow`, when given, is sent WM_CLOSE once it succeeds. */
RP_API int32_t rpOleDeactivate(RPHwnd window, int32_t noRepost, RPHwnd closeWindow);
/* Gives the object active in place the client rectangle of the control's parent; nothing when none is. */
RP_API void rpOleIPResize(RPHwnd window);
/* The notifications of an object's server: `object` is the object's record as the server was given it. */
RP_API int32_t RP_ole_control_notify(RPOleNotification* message, void* object);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_OLE_H */
