#pragma once
// Drawing on a design grid: the engine's glyphs and pictures are drawn from shapes given in units of a small square
// grid (13 units for a check box, 16 for a button picture), scaled to the box they are drawn in. Every corner is
// rounded to the nearest pixel, so the same design is sharp at 96 dpi and keeps its proportions at printer
// resolutions.

#include <initializer_list>
#include <vector>

#include "platform/draw/device_context.h"

namespace rp {

class RPGlyphCanvas {
 public:
  // `box` is the area in the context's logical pixels that the grid of `gridUnits` x `gridUnits` covers.
  RPGlyphCanvas(platform::DeviceContext& dc, const platform::Rect& box, int gridUnits);

  int X(double u) const;
  int Y(double v) const;
  platform::Point At(double u, double v) const { return {X(u), Y(v)}; }
  // One grid unit in pixels, at least 1.
  int Unit() const;

  // Shapes in grid units, filled with `fill` and outlined with `line` (kNoColour: none). Rectangles cover
  // u0 .. u1 and v0 .. v1 like device rectangles.
  void FillRect(double u0, double v0, double u1, double v1, platform::Colour fill);
  void FrameRect(double u0, double v0, double u1, double v1, platform::Colour line);
  void Ellipse(double u0, double v0, double u1, double v1, platform::Colour fill, platform::Colour line);
  void Polygon(std::initializer_list<platform::Point> gridPoints, platform::Colour fill);
  // A polygon from points in grid units (fractions allowed).
  void PolygonUnits(std::initializer_list<std::pair<double, double>> points, platform::Colour fill);
  // A line of `widthUnits` grid units (at least one pixel) between two grid points.
  void Line(double u0, double v0, double u1, double v1, platform::Colour colour, double widthUnits = 1);
  // Half of the ring inscribed in the square from (lo, lo) to (hi, hi): the upper-left half or the lower-right
  // half, one unit thick.
  void HalfRing(double lo, double hi, bool upperLeft, platform::Colour colour);
  // A one-pixel line, whatever the scale.
  void HairLine(double u0, double v0, double u1, double v1, platform::Colour colour);

  platform::DeviceContext& Dc() { return dc_; }

 private:
  platform::DeviceContext& dc_;
  platform::Rect box_;
  int grid_;
};

// Keeps the pen, brush and background mode of a context and puts them back when it leaves scope.
class RPGdiStateScope {
 public:
  explicit RPGdiStateScope(platform::DeviceContext& dc);
  ~RPGdiStateScope();
  RPGdiStateScope(const RPGdiStateScope&) = delete;
  RPGdiStateScope& operator=(const RPGdiStateScope&) = delete;

 private:
  platform::DeviceContext& dc_;
  platform::Pen pen_;
  platform::Brush brush_;
  platform::BackgroundMode mode_;
};

}  // namespace rp
