#pragma once
// Painting. Each top-level window owns a raster back buffer of its window size; its children draw into the same
// buffer, each through its client origin and clipped to its visible part. BeginPaint hands the window's update
// region over (the window is valid from then on, so what is invalidated during the paint makes a new WM_PAINT,
// and GetUpdateRgn reads it), sends WM_NCPAINT when the frame needs it and WM_ERASEBKGND when the invalidation
// asked for erasing, and answers the device context set up for the window: viewport origin at the client origin,
// right-to-left layout for WS_EX_LAYOUTRTL, clip region = update region within the visible region. EndPaint puts
// the context's state back. GetDC and ReleaseDC do the same outside WM_PAINT, clipped to the visible region only
// (trackers draw through them). The display presents a back buffer after its window painted.

#include <memory>

#include "platform/draw/device_context.h"
#include "platform/draw/region.h"
#include "platform/text/font.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/window_system.h"

namespace rp::platform {

struct PaintStruct {
  DeviceContext* dc = nullptr;
  bool erase = false;  // WM_ERASEBKGND was asked for and not answered: the window should erase the background
  Rect paint;          // the bounds of `region`
  Region region;       // the update region taken over, in client coordinates
  int savedLevel = 0;
};

// Null for a dead or hidden window (which is validated all the same).
DeviceContext* BeginPaint(Hwnd hwnd, PaintStruct& paint);
void EndPaint(Hwnd hwnd, const PaintStruct& paint);

DeviceContext* GetDC(Hwnd hwnd);
bool ReleaseDC(Hwnd hwnd, DeviceContext* dc);

// The back buffer of a top-level window, made or resized to the window's size on demand; null for a child or a
// dead handle. Reading its pixels is how headless tests look at a window.
DeviceContext* BackBuffer(Hwnd topLevel);
// True (once) when the back buffer changed since the last call: the display presents it then.
bool TakeBackBufferChanged(Hwnd topLevel);

// Moves the pixels of `scroll` (logical coordinates) by (dx, dy), within `clip` when given and within the
// context's clip region; a pixel moves only when both its source and its destination lie in that area. Fills
// `update` (when given) with the part of the area that the move left stale, and `updateRect` with its bounds.
bool ScrollDC(DeviceContext& dc, int dx, int dy, const Rect& scroll, const Rect* clip, Region* update,
              Rect* updateRect);

// The font of a window's caption: 8 points of the dialog face, bold.
const FontDescription& CaptionFont();

// Paints a scroll bar in the system colours onto `dc` at the layout's coordinates.
void PaintScrollBar(DeviceContext& dc, const ScrollBarLayout& layout, bool enabled, int pressedPart);

}  // namespace rp::platform
