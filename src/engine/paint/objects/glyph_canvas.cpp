/*
 * Maps shapes given in grid units onto device pixels and draws them with the context's pen and
 * brush. Each corner goes through the same X and Y rounding, so shapes that share a grid
 * coordinate share the pixel edge. Methods that select a pen or brush open a state scope first,
 * which lets glyphs be drawn one after another without disturbing the context.
 */
#include "engine/paint/objects/glyph_canvas.h"

#include <algorithm>
#include <cmath>

namespace rp {

using platform::Brush;
using platform::BrushStyle;
using platform::Colour;
using platform::kNoColour;
using platform::Pen;
using platform::PenStyle;
using platform::Point;
using platform::Rect;

// A grid below 1 is raised to 1, since the mappings divide by it.
RPGlyphCanvas::RPGlyphCanvas(platform::DeviceContext& dc, const Rect& box, int gridUnits)
    : dc_(dc), box_(box), grid_(std::max(1, gridUnits)) {}

int RPGlyphCanvas::X(double u) const {
  // The offset is always taken from the box edge, so rounding errors do not add up across the
  // grid. In a box 20 pixels wide at left 10 with 13 units, u = 3 gives 3 * 20 / 13 = 4.6, rounded
  // to 5, hence 15.
  return box_.left + static_cast<int>(std::lround(u * box_.Width() / grid_));
}

int RPGlyphCanvas::Y(double v) const {
  return box_.top + static_cast<int>(std::lround(v * box_.Height() / grid_));
}

int RPGlyphCanvas::Unit() const {
  // The unit comes from the width alone; a 20-pixel box of 13 units gives 1.5, rounded to 2.
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(box_.Width()) / grid_)));
}

void RPGlyphCanvas::FillRect(double u0, double v0, double u1, double v1, Colour fill) {
  dc_.FillSolidRect({X(u0), Y(v0), X(u1), Y(v1)}, fill);
}

void RPGlyphCanvas::FrameRect(double u0, double v0, double u1, double v1, Colour line) {
  dc_.FrameRect({X(u0), Y(v0), X(u1), Y(v1)}, Brush{.style = BrushStyle::Solid, .colour = line});
}

void RPGlyphCanvas::Ellipse(double u0, double v0, double u1, double v1, Colour fill, Colour line) {
  RPGdiStateScope keep(dc_);
  dc_.SelectPen(line == kNoColour ? Pen{.style = PenStyle::Null} : Pen{.style = PenStyle::InsideFrame, .colour = line});
  dc_.SelectBrush(fill == kNoColour ? Brush{.style = BrushStyle::Null} : Brush{.colour = fill});
  // With the null pen a filled shape covers one pixel less to the right and below.
  const int grow = line == kNoColour ? 1 : 0;
  dc_.Ellipse({X(u0), Y(v0), X(u1) + grow, Y(v1) + grow});
}

void RPGlyphCanvas::Polygon(std::initializer_list<Point> gridPoints, Colour fill) {
  std::vector<Point> points;
  points.reserve(gridPoints.size());
  for (const Point& p : gridPoints) {
    points.push_back(At(p.x, p.y));
  }
  RPGdiStateScope keep(dc_);
  // The outline pen has the fill's colour, so the border pixels belong to the filled shape.
  dc_.SelectPen(Pen{.style = PenStyle::Solid, .width = 0, .colour = fill});
  dc_.SelectBrush(Brush{.colour = fill});
  dc_.Polygon(points, true);
}

void RPGlyphCanvas::PolygonUnits(std::initializer_list<std::pair<double, double>> gridPoints, Colour fill) {
  std::vector<Point> points;
  points.reserve(gridPoints.size());
  for (const auto& [u, v] : gridPoints) {
    points.push_back(At(u, v));
  }
  RPGdiStateScope keep(dc_);
  dc_.SelectPen(Pen{.style = PenStyle::Solid, .width = 0, .colour = fill});
  dc_.SelectBrush(Brush{.colour = fill});
  dc_.Polygon(points, true);
}

void RPGlyphCanvas::Line(double u0, double v0, double u1, double v1, Colour colour, double widthUnits) {
  RPGdiStateScope keep(dc_);
  // The thickness scales with the box width only, whatever the line's direction, and does not drop
  // below one pixel.
  const int width = std::max(1, static_cast<int>(std::lround(widthUnits * box_.Width() / grid_)));
  dc_.SelectPen(Pen{.style = PenStyle::Solid, .width = width, .colour = colour});
  dc_.MoveTo(At(u0, v0));
  dc_.LineTo(At(u1, v1));
}

void RPGlyphCanvas::HalfRing(double lo, double hi, bool upperLeft, Colour colour) {
  RPGdiStateScope keep(dc_);
  dc_.SelectPen(Pen{.style = PenStyle::InsideFrame, .width = Unit(), .colour = colour});
  const Rect bounds{X(lo), Y(lo), X(hi), Y(hi)};
  // Arcs run counter-clockwise: from the upper-right corner through the top and left to the lower-left corner.
  const Point upperRight{bounds.right, bounds.top};
  const Point lowerLeft{bounds.left, bounds.bottom};
  // The two end points swap for the lower-right half, so both halves meet at the same corners and
  // together close the ring.
  dc_.Arc(bounds, upperLeft ? upperRight : lowerLeft, upperLeft ? lowerLeft : upperRight);
}

void RPGlyphCanvas::HairLine(double u0, double v0, double u1, double v1, Colour colour) {
  RPGdiStateScope keep(dc_);
  dc_.SelectPen(Pen{.style = PenStyle::Solid, .width = 0, .colour = colour});
  dc_.MoveTo(At(u0, v0));
  dc_.LineTo(At(u1, v1));
}

// The state is copied on entry, so the scope must be opened before the first selection it is meant
// to undo.
RPGdiStateScope::RPGdiStateScope(platform::DeviceContext& dc)
    : dc_(dc), pen_(dc.CurrentPen()), brush_(dc.CurrentBrush()), mode_(dc.GetBackgroundMode()) {}

RPGdiStateScope::~RPGdiStateScope() {
  // Runs on every way out of the drawing method, after its last shape. The clip region is not part
  // of what is restored.
  dc_.SelectPen(pen_);
  dc_.SelectBrush(brush_);
  dc_.SetBackgroundMode(mode_);
}

}  // namespace rp
