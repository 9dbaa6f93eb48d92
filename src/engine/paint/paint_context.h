#pragma once
// The record of one paint (RPPaintContext): where it draws, what it must refresh, and the device-context state
// that the paint service last selected, so that selecting the same state twice costs nothing. Its owner (the
// control's paint, a print or preview page, a nested or off-screen paint) makes it on its stack and installs it in
// the paint service for one visit of the presentation object; contexts nest.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/draw/device_context.h"
#include "platform/draw/geometry.h"
#include "platform/draw/region.h"

namespace rp {

struct RPBandRecord;
struct RPFontEntry;
struct RPPenEntry;
struct RPBrushEntry;

// A cached colour or mode that the context has not set yet.
inline constexpr std::uint32_t kColourNotSet = 0xFFFFFFFF;
inline constexpr std::int16_t kModeNotSet = -1;

struct RPPaintContext {
  // What the paint service last selected into the device context: a colour, a mode or a cache entry, or "not set".
  std::uint32_t backgroundColour = kColourNotSet;  // stored colour last given as background colour
  const RPBrushEntry* brush = nullptr;
  const RPFontEntry* font = nullptr;
  const RPPenEntry* pen = nullptr;
  std::uint32_t textColour = kColourNotSet;   // stored (unresolved) colour last given as text colour
  std::int16_t backgroundMode = kModeNotSet;  // 1 transparent, 0 opaque

  RPBandRecord* currentBand = nullptr;  // the band being painted
  // The clip region currently selected (none: not clipped), in window pixels.
  std::optional<platform::Region> clipRegion;
  platform::DeviceContext* dc = nullptr;  // where everything is drawn
  platform::Rect paintRequest;            // the area the owner asked to refresh
  platform::Rect paintRect;               // copy of the request, made by the whole-pane visit
  // y, pixels relative to the detail area, of the top of the band or row being painted; 0 for the bands that do
  // not scroll.
  std::int32_t bandY = 0;
  // The display text of one cell; reserved for the table's longest display length by the whole-pane visit and
  // released at its end.
  std::u16string textBuffer;
  // What needs repainting; objects outside it are skipped. None: everything.
  std::optional<platform::Region> updateRegion;
  bool rightPane = false;  // the right-hand pane of a split window is painted
  // A second context for measuring text, set up like the first when painting into an off-screen target; the
  // owner keeps it alive for the paint.
  platform::DeviceContext* referenceDc = nullptr;
  bool externalTarget = false;  // the owner paints into a device context it was given

  // True when `rect` meets the update region (always without one).
  bool NeedsPaint(const platform::Rect& rect) const { return !updateRegion || updateRegion->Intersects(rect); }
};

}  // namespace rp
