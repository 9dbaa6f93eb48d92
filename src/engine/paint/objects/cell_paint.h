#pragma once
// What the painters of the edit-style cells (radio buttons, check box, drop-down) are given by the column visit:
// the device context with the column's font already selected, the resolved colours and modes, and the states the
// visit decided. The painters keep nothing between calls.

#include <optional>

#include "platform/draw/device_context.h"
#include "platform/draw/region.h"

namespace rp {

class RPCtrlDrawService;

struct RPCellPaint {
  platform::DeviceContext& dc;
  // The part of the window being painted; none paints everything (an off-screen target).
  const platform::Region* updateRegion = nullptr;
  bool offscreen = false;  // painting into an off-screen target: no update-region tests
  bool printing = false;
  bool selected = false;            // the cell is drawn selected
  platform::Colour textColour = 0;  // resolved
  platform::Colour backgroundColour = 0xFFFFFF;
  bool opaque = true;  // the background mode
  // The themed painter when there is one and the instance is not printing; null draws the classic look.
  const RPCtrlDrawService* theme = nullptr;
  // Hot tracking as the visit decided it for this cell: whether the cell is hot, and which button of it.
  bool hot = false;
  int hotIndex = -1;
  // The classic check box shows its on state as a bold check mark rather than as an X (the instance's platform
  // flag, set for every control and data store it makes).
  bool checkMark = false;

  // Whether `rect` is to be painted: always off-screen or without an update region, else when it meets it.
  bool Meets(const platform::Rect& rect) const {
    return offscreen || updateRegion == nullptr || updateRegion->Intersects(rect);
  }
};

// The size of a check box or radio button: the text height while printing, or when painting off-screen or with
// the scaled style; otherwise the default glyph size at the context's resolution.
int rpEditGlyphSize(const platform::DeviceContext& dc, bool printing, bool offscreen, bool scaled);

}  // namespace rp
