/*
 * Checks the pure geometry of a group box, with no device: Measure() supplies fixed text sizes,
 * and the tests compare the caption, frame and inner rectangles worked out from them.
 */
#include "engine/paint/objects/group_box_geometry.h"

#include <gtest/gtest.h>

namespace rp {
namespace {

using platform::Rect;

// The text width stays 40 whatever the caption, so differences between cases come from the
// mnemonic, the zoom and the direction alone.
RPGroupBoxMeasure Measure(std::u16string_view caption, double zoom, bool rightToLeft = false) {
  RPGroupBoxMeasure m;
  m.rect = {10, 20, 210, 120};
  m.marginLeft = m.marginTop = m.marginRight = m.marginBottom = 2;
  m.caption = caption;
  m.textHeight = 16;
  m.averageCharWidth = 6;
  m.textWidth = 40;
  m.zoomFactor = zoom;
  m.rightToLeft = rightToLeft;
  return m;
}

TEST(GroupBoxGeometry, CaptionWidthFollowsMnemonicAndZoom) {
  struct Case {
    std::u16string_view caption;
    double zoom;
    bool rightToLeft;
    Rect caption_;
  };
  const Case cases[] = {
      {u"Name", 1.0, false, {18, 20, 62, 36}},   // indent 8, width 40 + half indent
      {u"&Name", 1.0, false, {18, 20, 56, 36}},  // one average character narrower
      {u"&Name", 1.5, false, {18, 20, 59, 36}},  // and half of one wider above 100 %
      {u"Name", 1.0, true, {158, 20, 202, 36}},  // at the right end of the top edge
  };
  for (const Case& c : cases) {
    const RPGroupBoxGeometry g = rpGroupBoxGeometry(Measure(c.caption, c.zoom, c.rightToLeft));
    // For "&Name" at 1.5: left 10 + 8 = 18, width 40 + 4 - 6 + 3 = 41, right 59. Right to left,
    // the indent counts from the other end: 210 - 8 = 202.
    EXPECT_EQ(g.caption, c.caption_);
    EXPECT_EQ(g.captionBackground.left, g.caption.left + 2);  // less a quarter, plus a half of the indent
    EXPECT_EQ(g.captionBackground.right, g.caption.right - 2);
  }
}

TEST(GroupBoxGeometry, FrameAndInnerStartBelowTheCaptionMiddle) {
  const RPGroupBoxGeometry with = rpGroupBoxGeometry(Measure(u"Name", 1.0));
  // The top is the caption's middle less one, 20 + 16 / 2 - 1 = 27; the other sides move out by
  // the margin of 2.
  EXPECT_EQ(with.frame, (Rect{8, 27, 212, 122}));
  EXPECT_EQ(with.inner, (Rect{10, 29, 210, 120}));
  EXPECT_EQ(with.rect, (Rect{8, 20, 212, 122}));
  const RPGroupBoxGeometry without = rpGroupBoxGeometry(Measure(u"", 1.0));
  EXPECT_EQ(without.caption, (Rect{10, 20, 210, 20}));
  // An empty caption has no height, so the same sum gives 20 + 0 - 1 = 19.
  EXPECT_EQ(without.frame, (Rect{8, 19, 212, 122}));
  EXPECT_EQ(without.inner, (Rect{10, 21, 210, 120}));
}

}  // namespace
}  // namespace rp
