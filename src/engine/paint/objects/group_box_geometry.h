#pragma once
// The rectangles of a group box: the caption in the top edge, the caption's background (widened for the gaps at
// its sides), the frame below the caption's middle line, and the inner area that the background may cover without
// painting over the frame line.

#include <string_view>

#include "platform/draw/device_context.h"

namespace rp {

struct RPGroupBoxMeasure {
  platform::Rect rect;  // the object's rectangle
  // The border's margins (left, top, right, bottom) and the caption's indent (8 pixels at 100 %).
  int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
  int indent = 8;
  std::u16string_view caption;
  int textHeight = 0;
  int averageCharWidth = 0;
  int textWidth = 0;         // the caption's measured extent
  double zoomFactor = 1.0;   // the zoom (times the preview zoom in print preview) as a factor
  bool rightToLeft = false;  // caption at the right end of the top edge
};

struct RPGroupBoxGeometry {
  platform::Rect rect;  // the object rectangle adjusted: frame left and right, caption top, frame bottom
  platform::Rect caption;
  platform::Rect captionBackground;
  platform::Rect frame;
  platform::Rect inner;
};

// The geometry from measured values. A caption with "&" is one average character narrower (the mnemonic sign is
// not shown); above 100 % zoom it is half an average character wider. Without a caption the caption rectangle has
// no height and the frame starts at the top.
RPGroupBoxGeometry rpGroupBoxGeometry(const RPGroupBoxMeasure& measure);

// Fills the text values of `measure` from the font selected into `dc`.
void rpMeasureGroupBoxCaption(const platform::DeviceContext& dc, RPGroupBoxMeasure& measure);

}  // namespace rp
