#pragma once
// A region: a value holding a set of pixels as non-overlapping rectangles, in y-x banded order.

#include <vector>

#include "platform/draw/geometry.h"

namespace rp::platform {

class Region {
 public:
  Region() = default;
  explicit Region(const Rect& rect);
  static Region FromRects(const std::vector<Rect>& rects);
  // An ellipse, a rounded rectangle or a polygon (even-odd or winding fill), rasterised with the pixel rules of the
  // device contexts.
  static Region Ellipse(const Rect& bounds);
  static Region RoundRect(const Rect& bounds, int ellipseWidth, int ellipseHeight);
  static Region Polygon(const std::vector<Point>& points, bool winding);

  bool IsEmpty() const { return rects_.empty(); }
  const std::vector<Rect>& Rects() const { return rects_; }
  Rect Bounds() const;
  bool Contains(Point p) const;
  bool Intersects(const Rect& rect) const;

  Region Union(const Region& other) const;
  Region Intersect(const Region& other) const;
  Region Subtract(const Region& other) const;
  Region Xor(const Region& other) const;
  Region Offset(int dx, int dy) const;
  // The region mirrored about the vertical line at x = width / 2, for right-to-left windows.
  Region Mirror(int width) const;

  friend bool operator==(const Region&, const Region&) = default;

 private:
  std::vector<Rect> rects_;
};

}  // namespace rp::platform
