/*
 * Draws shapes into a grid of role bytes, one for each pixel of a window, and reads them back as
 * rectangles. Fills and lines write roles clipped to the window, and MarkEdge, DashAroundCentre
 * and KeepSector then rewrite pixels that already hold a given role, so they must come after the
 * fill they refine. Runs comes last and turns one role into rectangles. A DashWalker carries the
 * dash position from one line to the next.
 */
#include "platform/draw/shape_mask.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "platform/draw/shape_spans.h"

namespace rp::platform {
namespace {

// Division in C++ truncates toward zero; this rounds down, so -7 / 2 gives -4 and not -3.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The direction of a point from the centre, counter-clockwise on the screen from the right, in [0, 2 pi).
double ScreenAngle(double x, double y, double centreX, double centreY) {
  // The y difference is negated because y grows downward on the screen: a point straight above the
  // centre gets pi / 2.
  double a = std::atan2(-(y - centreY), x - centreX);
  if (a < 0) a += 2 * std::numbers::pi;
  return a;
}

}  // namespace

// The lengths alternate between on and off, beginning with on, and their sum is the period. Solid
// leaves the list empty and the period 0, which IsOn must test before it takes a remainder.
DashWalker::DashWalker(Kind kind) {
  switch (kind) {
    case Kind::Solid:
      break;
    case Kind::Dash:
      lengths_ = {18, 6};
      break;
    case Kind::Dot:
      lengths_ = {3, 3};
      break;
    case Kind::DashDot:
      lengths_ = {9, 6, 3, 6};
      break;
    case Kind::DashDotDot:
      lengths_ = {9, 3, 3, 3, 3, 3};
      break;
  }
  for (int l : lengths_) period_ += l;
}

bool DashWalker::IsOn(std::int64_t offset) const {
  if (period_ == 0) return true;
  std::int64_t at = (position_ + offset) % period_;
  if (at < 0) at += period_;
  // Even entries are on. For DashDot at 16 from the start, taking off 9 and 6 leaves 1, which
  // falls in the third entry, a dot, so the answer is on.
  for (size_t i = 0; i < lengths_.size(); ++i) {
    if (at < lengths_[i]) return i % 2 == 0;
    at -= lengths_[i];
  }
  return true;
}

ShapeMask::ShapeMask(const Rect& window) : window_(window.IsEmpty() ? Rect{} : window) {
  cells_.assign(static_cast<size_t>(window_.Width()) * static_cast<size_t>(window_.Height()), kNone);
  // An untouched row starts with its first column at the right edge and its end at the left edge,
  // an empty range that Runs passes over.
  rowFirst_.assign(static_cast<size_t>(window_.Height()), window_.right);
  rowEnd_.assign(static_cast<size_t>(window_.Height()), window_.left);
}

// Writes the columns from x0 up to but not including x1; whatever lies outside the window is
// dropped, so callers need not clip.
void ShapeMask::SetSpan(int y, int x0, int x1, std::uint8_t role) {
  if (y < window_.top || y >= window_.bottom) return;
  x0 = std::max(x0, window_.left);
  x1 = std::min(x1, window_.right);
  if (x0 >= x1) return;
  std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(Index(x0, y)), x1 - x0, role);
  Touch(y, x0, x1);
}

void ShapeMask::FillRect(const Rect& rect, std::uint8_t role) {
  const Rect r = rect.Intersect(window_);
  for (int y = r.top; y < r.bottom; ++y) SetSpan(y, r.left, r.right, role);
}

void ShapeMask::FillEllipse(const Rect& box, std::uint8_t role) {
  spans::EllipseRows(box, window_.top, window_.bottom, [&](int y, int x0, int x1) { SetSpan(y, x0, x1, role); });
}

void ShapeMask::FillRoundRect(const Rect& box, int ellipseWidth, int ellipseHeight, std::uint8_t role) {
  spans::RoundRectRows(box, ellipseWidth, ellipseHeight, window_.top, window_.bottom,
                       [&](int y, int x0, int x1) { SetSpan(y, x0, x1, role); });
}

void ShapeMask::FillPolygon(const std::vector<Point>& points, bool winding, std::uint8_t role) {
  spans::PolygonRows(points, winding, window_.top, window_.bottom,
                     [&](int y, int x0, int x1) { SetSpan(y, x0, x1, role); });
}

void ShapeMask::MarkEdge(std::uint8_t role, int thickness, std::uint8_t edge) {
  // Distance (in 4-neighbour steps) to the nearest pixel without the role, up to `thickness`, by repeated erosion.
  const int w = window_.Width(), h = window_.Height();
  if (w == 0 || h == 0 || thickness <= 0) return;
  std::vector<std::uint8_t> inside(cells_.size());
  for (size_t i = 0; i < cells_.size(); ++i) inside[i] = cells_[i] == role;
  std::vector<std::uint8_t> next(inside.size());
  // Each round peels one layer, and pixels on the window's border are peeled as if the role ended
  // there. A 5 x 5 square inside a larger window loses 16 pixels in the first round, 8 in the
  // second and 1 in the third. `next` is kept apart from `inside` so that a round sees only the
  // state before it.
  for (int round = 0; round < thickness; ++round) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        next[i] = inside[i] && x > 0 && x + 1 < w && y > 0 && y + 1 < h && inside[i - 1] && inside[i + 1] &&
                  inside[i - w] && inside[i + w];
      }
    }
    for (size_t i = 0; i < cells_.size(); ++i) {
      if (inside[i] && !next[i]) cells_[i] = edge;
    }
    inside.swap(next);
  }
}

// Sorts the role's pixels by their angle about the centre and lets the dash pattern count them off
// in that order, so its lengths are in pixels, not in arc length. A solid dash leaves the role as
// it is.
void ShapeMask::DashAroundCentre(std::uint8_t role, double centreX, double centreY, const DashWalker& dash,
                                 bool opaqueGaps) {
  if (dash.IsSolid()) return;
  std::vector<std::pair<double, size_t>> order;
  for (int y = window_.top; y < window_.bottom; ++y) {
    for (int x = window_.left; x < window_.right; ++x) {
      const size_t i = Index(x, y);
      if (cells_[i] == role) order.push_back({ScreenAngle(x + 0.5, y + 0.5, centreX, centreY), i});
    }
  }
  std::sort(order.begin(), order.end());
  for (size_t k = 0; k < order.size(); ++k) {
    cells_[order[k].second] = dash.IsOn(static_cast<std::int64_t>(k)) ? kPen : (opaqueGaps ? kGap : kNone);
  }
}

// Keeps the part that runs counter-clockwise from `start` to `end` and clears the rest. With
// directions of 270 and 90 degrees the sweep is 180: a pixel at 0 degrees lies 90 along and stays,
// one at 180 degrees lies 270 along and goes.
void ShapeMask::KeepSector(std::uint8_t role, double centreX, double centreY, Point start, Point end) {
  const double twoPi = 2 * std::numbers::pi;
  // Directions are taken from pixel centres, as for the pixels tested.
  const double from = ScreenAngle(start.x + 0.5, start.y + 0.5, centreX, centreY);
  const double to = ScreenAngle(end.x + 0.5, end.y + 0.5, centreX, centreY);
  double sweep = std::fmod(to - from + twoPi, twoPi);
  // Equal directions mean the whole turn, not an empty sector.
  if (sweep < 1e-9) sweep = twoPi;
  for (int y = window_.top; y < window_.bottom; ++y) {
    for (int x = window_.left; x < window_.right; ++x) {
      const size_t i = Index(x, y);
      if (cells_[i] != role) continue;
      const double along = std::fmod(ScreenAngle(x + 0.5, y + 0.5, centreX, centreY) - from + twoPi, twoPi);
      // The tolerance keeps pixels on either boundary; one on the start line may come out just
      // below a full turn through rounding.
      if (along > sweep + 1e-9 && along < twoPi - 1e-9) cells_[i] = kNone;
    }
  }
}

void ShapeMask::Stamp(int x, int y, int width, std::uint8_t role) {
  if (width <= 1) {
    Set(x, y, role);
    return;
  }
  // The disc is kept between calls and rebuilt only when the width changes, as a line stamps the
  // same one at every step.
  if (discWidth_ != width) {
    // The stamp's rows from its top, each a span of offsets.
    const int left = -(width / 2);
    disc_.assign(static_cast<std::size_t>(width), {0, 0});
    discTop_ = left;
    spans::EllipseRows(Rect{left, left, left + width, left + width}, left, left + width, [&](int dy, int x0, int x1) {
      const int row = dy - left;
      if (row < 0 || row >= width || x0 >= x1) return;
      auto& span = disc_[static_cast<std::size_t>(row)];
      // A row reported more than once is widened to cover its spans; {0, 0} marks a row with none
      // yet.
      span =
          span.first < span.second ? std::pair{std::min(span.first, x0), std::max(span.second, x1)} : std::pair{x0, x1};
    });
    discWidth_ = width;
  }
  // Only the rows and columns inside the window are visited, however wide the pen.
  const int top = std::max(y + discTop_, window_.top);
  const int bottom = std::min(y + discTop_ + static_cast<int>(disc_.size()), window_.bottom);
  for (int row = top; row < bottom; ++row) {
    const auto [dx0, dx1] = disc_[static_cast<std::size_t>(row - y - discTop_)];
    const int x0 = std::max(x + dx0, window_.left), x1 = std::min(x + dx1, window_.right);
    if (x0 >= x1) continue;
    if (role != kGap) {
      SetSpan(row, x0, x1, role);
      continue;
    }
    // A gap never covers a pixel that the pen drew.
    for (int column = x0; column < x1; ++column) {
      if (At(column, row) != kPen) Set(column, row, role);
    }
  }
}

void ShapeMask::Line(Point a, Point b, int width, DashWalker& dash, bool opaqueGaps) {
  const int w = std::max(width, 1);
  const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x, dy = static_cast<std::int64_t>(b.y) - a.y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
  // A line without length leaves the dash where it was; a wide pen still leaves one stamp, a thin
  // one nothing.
  if (n == 0) {
    if (w > 1) Stamp(a.x, a.y, w, kPen);
    return;
  }
  const std::int64_t step = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t minor = xMajor ? dy : dx;
  const std::int64_t major0 = xMajor ? a.x : a.y;
  const std::int64_t minor0 = xMajor ? a.y : a.x;
  // Only the steps whose major coordinate falls in the window (widened by the pen) are walked.
  const std::int64_t lo = (xMajor ? window_.left : window_.top) - w - 1;
  const std::int64_t hi = (xMajor ? window_.right : window_.bottom) + w + 1;
  // A thin line leaves out its end point, which the next line of a chain draws as its start. A
  // wide one stamps it too.
  const std::int64_t last = w > 1 ? n : n - 1;
  std::int64_t first = 0, end = last;
  if (step > 0) {
    first = std::max<std::int64_t>(first, lo - major0);
    end = std::min<std::int64_t>(end, hi - major0);
  } else {
    first = std::max<std::int64_t>(first, major0 - hi);
    end = std::min<std::int64_t>(end, major0 - lo);
  }
  for (std::int64_t i = first; i <= end; ++i) {
    const std::int64_t major = major0 + step * i;
    // The exact minor coordinate rounded to the nearest pixel, a tie going back toward the start.
    const std::int64_t across = minor0 + (minor < 0 ? -1 : 1) * FloorDiv(2 * i * std::llabs(minor) + n - 1, 2 * n);
    const int x = static_cast<int>(xMajor ? major : across);
    const int y = static_cast<int>(xMajor ? across : major);
    // The step is counted from the line's start, not from the clipped one, so the window does not
    // shift the pattern.
    if (dash.IsOn(i)) {
      Stamp(x, y, w, kPen);
    } else if (opaqueGaps) {
      Stamp(x, y, w, kGap);
    }
  }
  // Advances by the full length, however few steps were walked, so the next line carries on at the
  // right place.
  dash.Advance(n);
}

// Joins equal runs of successive rows: columns 3 to 7 in rows 2, 3 and 4 become one rectangle from
// y 2 to 5, while a run of 3 to 8 in row 5 begins another.
std::vector<Rect> ShapeMask::Runs(std::uint8_t role) const {
  std::vector<Rect> rects;
  std::map<std::pair<int, int>, size_t> open;  // (left, right) -> index of a rect that ends at the current row
  for (int y = window_.top; y < window_.bottom; ++y) {
    std::map<std::pair<int, int>, size_t> next;
    int x = RowFirst(y);
    const int end = RowEnd(y);
    const std::uint8_t* row = cells_.data() + Index(window_.left, y);
    while (x < end) {
      if (row[x - window_.left] != role) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < end && row[x - window_.left] == role) ++x;
      const auto key = std::make_pair(start, x);
      auto found = open.find(key);
      if (found != open.end()) {
        rects[found->second].bottom = y + 1;
        next[key] = found->second;
      } else {
        rects.push_back({start, y, x, y + 1});
        next[key] = rects.size() - 1;
      }
    }
    // Runs that this row did not continue drop out here, so a rectangle cannot grow across a gap.
    open.swap(next);
  }
  return rects;
}

}  // namespace rp::platform
