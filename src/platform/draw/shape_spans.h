#pragma once
// Scan conversion of the filled shapes, one row at a time, with the pixel rules of the device contexts. Each
// function calls emit(y, x0, x1) for the pixels x0..x1-1 of row y that the shape covers, for the rows
// yFrom..yTo-1 only, so that a caller cut to a window never walks rows it cannot see.
//
// A pixel belongs to a curved shape when its centre lies inside it. Ellipses and rounded corners are inscribed in
// their bounding rectangle, which includes its left and top and excludes its right and bottom edges.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/draw/geometry.h"

namespace rp::platform::spans {

// The half-width, at the centre height of row y, of the ellipse with the given centre and radii; negative when the
// row misses it.
inline double EllipseHalfWidth(double centreY, double radiusX, double radiusY, int y) {
  if (radiusX <= 0 || radiusY <= 0) return -1;
  const double dy = (y + 0.5 - centreY) / radiusY;
  const double q = 1.0 - dy * dy;
  return q < 0 ? -1 : radiusX * std::sqrt(q);
}

// The pixels x whose centres lie in [centre - half, centre + half].
inline void CentredSpan(double centreX, double half, int& x0, int& x1) {
  x0 = static_cast<int>(std::ceil(centreX - half - 0.5));
  x1 = static_cast<int>(std::floor(centreX + half - 0.5)) + 1;
}

template <class Emit>
void EllipseRows(const Rect& box, int yFrom, int yTo, Emit&& emit) {
  if (box.IsEmpty()) return;
  const double cx = (static_cast<double>(box.left) + box.right) / 2.0;
  const double cy = (static_cast<double>(box.top) + box.bottom) / 2.0;
  const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
  const int from = std::max(yFrom, box.top), to = std::min(yTo, box.bottom);
  for (int y = from; y < to; ++y) {
    const double half = EllipseHalfWidth(cy, rx, ry, y);
    if (half < 0) continue;
    int x0 = 0, x1 = 0;
    CentredSpan(cx, half, x0, x1);
    x0 = std::max(x0, box.left);
    x1 = std::min(x1, box.right);
    if (x0 < x1) emit(y, x0, x1);
  }
}

// A rectangle with elliptic corners of ellipseWidth x ellipseHeight (each limited to the rectangle's size).
template <class Emit>
void RoundRectRows(const Rect& box, int ellipseWidth, int ellipseHeight, int yFrom, int yTo, Emit&& emit) {
  if (box.IsEmpty()) return;
  const int ew = std::clamp(ellipseWidth, 0, box.Width());
  const int eh = std::clamp(ellipseHeight, 0, box.Height());
  const int from = std::max(yFrom, box.top), to = std::min(yTo, box.bottom);
  if (ew < 2 || eh < 2) {
    for (int y = from; y < to; ++y) emit(y, box.left, box.right);
    return;
  }
  const double rx = ew / 2.0, ry = eh / 2.0;
  const double leftCx = box.left + rx, rightCx = box.right - rx;
  const double topCy = box.top + ry, bottomCy = box.bottom - ry;
  for (int y = from; y < to; ++y) {
    double centreY = 0;
    bool corner = true;
    if (y + 0.5 < topCy) {
      centreY = topCy;
    } else if (y + 0.5 > bottomCy) {
      centreY = bottomCy;
    } else {
      corner = false;
    }
    if (!corner) {
      emit(y, box.left, box.right);
      continue;
    }
    const double half = EllipseHalfWidth(centreY, rx, ry, y);
    if (half < 0) continue;
    int x0 = 0, unused = 0, x1 = 0;
    CentredSpan(leftCx, half, x0, unused);
    CentredSpan(rightCx, half, unused, x1);
    x0 = std::max(x0, box.left);
    x1 = std::min(x1, box.right);
    if (x0 < x1) emit(y, x0, x1);
  }
}

// A polygon, closed from the last point to the first: a pixel is inside when its top-left corner is (left and top
// edges in, right and bottom edges out, as for rectangles), by the even-odd rule or, with `winding`, by a nonzero
// winding number. Sampling at the corner, the lattice on which lines are drawn, makes the fill meet its outline:
// sampling at pixel centres leaves a pixel unfilled beside a slanted right edge. Points are device pixels (64-bit
// so that sums cannot wrap).
template <class Emit>
void PolygonRows(const std::vector<Point>& points, bool winding, int yFrom, int yTo, Emit&& emit) {
  if (points.size() < 3) return;
  std::int64_t minY = points[0].y, maxY = points[0].y;
  for (const Point& p : points) {
    minY = std::min<std::int64_t>(minY, p.y);
    maxY = std::max<std::int64_t>(maxY, p.y);
  }
  const int from = static_cast<int>(std::max<std::int64_t>(yFrom, minY));
  const int to = static_cast<int>(std::min<std::int64_t>(yTo, maxY));
  struct Crossing {
    double x;
    int direction;
  };
  std::vector<Crossing> crossings;
  for (int y = from; y < to; ++y) {
    const double yc = y;
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % points.size()];
      if (a.y == b.y) continue;
      const double ya = a.y, yb = b.y;
      if ((yc < std::min(ya, yb)) || (yc >= std::max(ya, yb))) continue;
      const double x = a.x + (yc - ya) * (static_cast<double>(b.x) - a.x) / (yb - ya);
      crossings.push_back({x, b.y > a.y ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    int count = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      count += winding ? crossings[i].direction : 1;
      const bool inside = winding ? count != 0 : (count % 2) == 1;
      if (!inside) continue;
      // Pixels whose left edges lie in [x_i, x_i+1).
      const double left = std::clamp(crossings[i].x, -2.0e9, 2.0e9);
      const double right = std::clamp(crossings[i + 1].x, -2.0e9, 2.0e9);
      const int x0 = static_cast<int>(std::ceil(left));
      const int x1 = static_cast<int>(std::ceil(right));
      if (x0 < x1) emit(y, x0, x1);
    }
  }
}

}  // namespace rp::platform::spans
