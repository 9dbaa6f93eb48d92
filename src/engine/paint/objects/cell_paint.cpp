/*
 * Uses the selected font's height, or else scales the default glyph size to the context's
 * resolution, rounded to nearest.
 */
#include "engine/paint/objects/cell_paint.h"

#include "engine/paint/objects/control_glyphs.h"

namespace rp {

int rpEditGlyphSize(const platform::DeviceContext& dc, bool printing, bool offscreen, bool scaled) {
  if (printing || offscreen || scaled) {
    return dc.GetTextMetrics().height;
  }
  return (kDefaultGlyphSize * dc.DpiY() + 48) / 96;
}

}  // namespace rp
