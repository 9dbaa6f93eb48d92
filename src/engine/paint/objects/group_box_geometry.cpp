/*
 * Turns the measured caption and border margins of a group box into its rectangles; the caption
 * must be measured first, with the object's font already selected, because the geometry uses those
 * values as they stand.
 */
#include "engine/paint/objects/group_box_geometry.h"

#include <algorithm>

namespace rp {

using platform::Rect;

RPGroupBoxGeometry rpGroupBoxGeometry(const RPGroupBoxMeasure& m) {
  RPGroupBoxGeometry g;
  const Rect& r = m.rect;
  const int half = m.indent / 2;
  const int quarter = m.indent / 2 / 2;
  if (!m.caption.empty()) {
    int width = m.textWidth;
    if (m.caption.find(u'&') != std::u16string_view::npos) {
      width -= m.averageCharWidth;
    }
    if (m.zoomFactor > 1.0) {
      width += m.averageCharWidth / 2;
    }
    g.caption.top = r.top;
    g.caption.bottom = r.top + m.textHeight;
    if (m.rightToLeft) {
      g.caption.right = r.right - m.indent;
      // The caption grows leftwards from the right indent and stops at the object's left edge,
      // mirroring the other direction.
      g.caption.left = std::max(r.left, g.caption.right - width - half);
    } else {
      g.caption.left = r.left + m.indent;
      g.caption.right = std::min(r.right, g.caption.left + width + half);
    }
  } else {
    g.caption = {r.left, r.top, r.right, r.top};
  }
  // With left 0, indent 8 and a text 50 wide, the caption runs from 8 to 62 and this rectangle
  // from 10 to 60.
  g.captionBackground = {g.caption.left - quarter + half, g.caption.top, g.caption.right - half + quarter,
                         g.caption.bottom};
  const int h = g.caption.bottom - g.caption.top;
  // A text 16 high and a top margin of 5 put the frame at top + 8 - 5 + 2 = top + 5 and the inner
  // area at top + 10, exactly the margin apart.
  g.frame = {r.left - m.marginLeft, r.top + h / 2 - m.marginTop + m.marginTop / 2, r.right + m.marginRight,
             r.bottom + m.marginBottom};
  g.inner = {r.left, r.top + h / 2 + m.marginTop / 2, r.right, r.bottom};
  g.rect = {g.frame.left, g.caption.top, g.frame.right, g.frame.bottom};
  return g;
}

void rpMeasureGroupBoxCaption(const platform::DeviceContext& dc, RPGroupBoxMeasure& measure) {
  // The text values keep what they held; the geometry does not read them without a caption.
  if (measure.caption.empty()) {
    return;
  }
  const platform::TextMetrics metrics = dc.GetTextMetrics();
  measure.textHeight = metrics.height;
  measure.averageCharWidth = metrics.averageCharWidth;
  measure.textWidth = dc.GetTextExtent(measure.caption).cx;
}

}  // namespace rp
