#pragma once
// A shape rasterised into roles (brush, pen, pen gap) over a window of device pixels, before any colour or raster
// mode is applied. Every pixel has one role, so a shape drawn in XOR mode touches each pixel once and a second
// drawing restores it. Pixels set outside the window are dropped, so shapes with huge coordinates cost only what
// the window holds.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/draw/geometry.h"

namespace rp::platform {

// Walks the on and off lengths of a dash pattern along a pen's path; a solid pen is always on.
class DashWalker {
 public:
  enum class Kind { Solid, Dash, Dot, DashDot, DashDotDot };
  explicit DashWalker(Kind kind);
  // Whether the pixel at `offset` steps after the current position is drawn.
  bool IsOn(std::int64_t offset) const;
  void Advance(std::int64_t steps) { position_ += steps; }
  bool IsSolid() const { return period_ == 0; }

 private:
  std::vector<int> lengths_;  // on, off, on, off ...
  int period_ = 0;
  std::int64_t position_ = 0;
};

class ShapeMask {
 public:
  enum Role : std::uint8_t { kNone = 0, kBrush = 1, kPen = 2, kGap = 3 };

  explicit ShapeMask(const Rect& window);

  const Rect& Window() const { return window_; }
  std::uint8_t At(int x, int y) const {
    if (!window_.Contains({x, y})) return kNone;
    return cells_[Index(x, y)];
  }
  void Set(int x, int y, std::uint8_t role) {
    if (!window_.Contains({x, y})) return;
    cells_[Index(x, y)] = role;
    Touch(y, x, x + 1);
  }
  // The columns of row y that may hold a role: [first, end), empty when first >= end. Painting walks only these.
  int RowFirst(int y) const { return rowFirst_[static_cast<size_t>(y - window_.top)]; }
  int RowEnd(int y) const { return rowEnd_[static_cast<size_t>(y - window_.top)]; }
  void SetSpan(int y, int x0, int x1, std::uint8_t role);
  void FillRect(const Rect& rect, std::uint8_t role);
  void FillEllipse(const Rect& box, std::uint8_t role);
  void FillRoundRect(const Rect& box, int ellipseWidth, int ellipseHeight, std::uint8_t role);
  void FillPolygon(const std::vector<Point>& points, bool winding, std::uint8_t role);

  // Re-marks as `edge` the pixels of `role` that lie within `thickness` steps (4-neighbour) of a pixel without it:
  // the outline of a filled shape, drawn inside it.
  void MarkEdge(std::uint8_t role, int thickness, std::uint8_t edge);
  // Gives the pixels of `role` the roles kPen and kGap by a dash pattern walked around `centre` counter-clockwise
  // (on the screen) from the right. With a solid walker nothing changes.
  void DashAroundCentre(std::uint8_t role, double centreX, double centreY, const DashWalker& dash, bool opaqueGaps);
  // Clears the pixels of `role` whose direction from the centre lies outside the counter-clockwise sweep from
  // the angle of `start` to the angle of `end` (both about the centre); equal angles keep the whole turn.
  void KeepSector(std::uint8_t role, double centreX, double centreY, Point start, Point end);

  // The pen's pixels from a to b, without b, `width` pixels wide (a wide pen draws round ends and b as well);
  // gaps of a dashed pen become kGap when `opaqueGaps`, else stay as they were. The walker moves on by the length.
  void Line(Point a, Point b, int width, DashWalker& dash, bool opaqueGaps);

  // Row runs of one role, merged down where consecutive rows have the same run.
  std::vector<Rect> Runs(std::uint8_t role) const;

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y - window_.top) * static_cast<size_t>(window_.Width()) +
           static_cast<size_t>(x - window_.left);
  }
  void Stamp(int x, int y, int width, std::uint8_t role);
  void Touch(int y, int x0, int x1) {
    const size_t row = static_cast<size_t>(y - window_.top);
    rowFirst_[row] = std::min(rowFirst_[row], x0);
    rowEnd_[row] = std::max(rowEnd_[row], x1);
  }

  Rect window_;
  std::vector<std::uint8_t> cells_;
  std::vector<int> rowFirst_, rowEnd_;
  // The wide pen's stamp, made on first use: per row from discTop_, the span [first, second) of x offsets.
  std::vector<std::pair<int, int>> disc_;
  int discTop_ = 0;
  int discWidth_ = 0;
};

}  // namespace rp::platform
