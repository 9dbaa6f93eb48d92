#pragma once
// The background painter: fills an object's rectangle (or its rounded or elliptic outline) with a solid colour, a
// gradient or a picture, at a transparency.
//
// Brush modes:
//   0  solid: the colour.
//   1  horizontal gradient: the colour at the left edge to the gradient colour at the right edge.
//   2  vertical gradient: the colour at the top to the gradient colour at the bottom.
//   3  diagonal gradient downward: the colour at the top-left corner to the gradient colour at the bottom-right.
//   4  diagonal gradient upward: the colour at the bottom-left corner to the gradient colour at the top-right.
//   5  radial gradient: the gradient colour at the centre to the colour at the edge of the ellipse inscribed in
//      the rectangle.
//   6  picture (see the picture modes below).
// Any other mode is taken as 0.
//
// Gradient settings (modes 1 to 5):
//   gradient angle      degrees counter-clockwise added to the direction of modes 1 to 4;
//   focus               percent (1 to 99) of the way at which the gradient colour is reached, the colour coming
//                       back at the far edge; 0 or 100 (or outside) is a plain ramp;
//   scale               percent of the extent the ramp covers (the rest holds the end colour); 100 by default;
//   spread              percent of the radius of a radial gradient; 100 by default;
//   repetition mode 1   the ramp repeats `repetition count` times across the extent;
//   repetition mode 2   the ramp repeats every `repetition length` units (scaled by the caller's pixels per unit).
// Transparencies are percentages (0 opaque, 100 invisible), of the colour and of the gradient colour.
//
// Picture modes (mode 6), with the picture's size taken at 96 dpi and scaled to the context's resolution:
//   0  stretched to the rectangle;  1  tiled from the top-left corner;  2  centred;  3  at the top-left corner;
//   4  fitted into the rectangle, keeping its proportions.
// Picture scale x and y are percentages of that size for modes 1 to 3 (0 is 100). The picture clip values are
// source pixels cut from the left, right, top and bottom edges; the picture blur is a radius in device pixels.

#include <cstdint>
#include <string>

#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"

namespace rp::platform {

struct BackgroundDescriptor {
  int brushMode = 0;
  Colour colour = 0xFFFFFF;
  int transparency = 0;
  Colour gradientColour = 0;
  int gradientTransparency = 0;
  int gradientAngle = 0;
  int gradientRepetitionMode = 0;
  std::uint32_t gradientRepetitionCount = 0;
  std::uint32_t gradientRepetitionLength = 100;
  int gradientFocus = 0;
  int gradientScale = 100;
  int gradientSpread = 100;
  std::u16string pictureFile;
  int pictureMode = 0;
  int pictureScaleX = 0;
  int pictureScaleY = 0;
  int pictureClipLeft = 0;
  int pictureClipRight = 0;
  int pictureClipTop = 0;
  int pictureClipBottom = 0;
  int pictureBlur = 0;
};

// The outline within the rectangle: rounded corners of cornerWidth x cornerHeight pixels when both are positive,
// or, when `ellipse` is nonzero, the ellipse inscribed in the rectangle.
struct BackgroundOutline {
  double cornerWidth = 0;
  double cornerHeight = 0;
  double ellipse = 0;
};

// Whether the block needs the painter: a gradient, a picture with a file name, or a transparency.
bool BackgroundNeedsPainter(const BackgroundDescriptor& background);

// Paints the background into `rect` (logical coordinates) on `dc`, within its clip. `pixelsPerUnitY` and
// `pixelsPerUnitX` convert the repetition length to pixels. For mode 6, `picture` is the loaded picture of the
// file (none: nothing is painted).
void PaintBackground(DeviceContext& dc, const BackgroundDescriptor& background, const Rect& rect, double pixelsPerUnitY,
                     double pixelsPerUnitX, const BackgroundOutline& outline = {}, const Picture* picture = nullptr);

}  // namespace rp::platform
