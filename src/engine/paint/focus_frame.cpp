/*
 * Draws a focus frame under fixed colours inside a save and restore pair, so the caller's device
 * context keeps its own settings.
 */
#include "engine/paint/focus_frame.h"

#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "platform/draw/device_context.h"

namespace rp {

void rpDrawFocusRect(RPInstance& instance, platform::DeviceContext& dc, const platform::Rect& rect) {
  // Leaving here, before the save, needs no matching restore; an empty rectangle also ends here.
  if (instance.state.Has(State::Printing) || instance.state.Has(State::PrintPreview) ||
      instance.state.Has(State::ReadOnly) || instance.state2.Has(State2::OwnResolution) || rect.IsEmpty()) {
    return;
  }
  const int saved = dc.Save();
  // These settings replace whatever earlier painting left selected.
  dc.SetBackgroundMode(platform::BackgroundMode::Opaque);
  dc.SetBackgroundColour(0xFFFFFF);
  dc.SetTextColour(0x000000);
  dc.DrawFocusRect(rect);
  dc.Restore(saved);
}

}  // namespace rp
