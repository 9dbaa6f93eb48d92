// Regions of curved and polygonal shapes, rasterised with the pixel rules of the device contexts: an ellipse or a
// rounded rectangle covers the pixels that the shape drawn with a one-pixel pen covers (within its bounding
// rectangle, right and bottom edges excluded); a polygon covers the pixels whose centres lie inside it.

#include <algorithm>

#include "platform/draw/region.h"
#include "platform/draw/shape_spans.h"

namespace rp::platform {
namespace {

// Collects row spans, merging a row into the rectangle above it when the span is the same.
class SpanCollector {
 public:
  void Add(int y, int x0, int x1) { spans_.push_back({x0, y, x1, y + 1}); }
  Region Take() {
    // Spans of one row may overlap (winding polygons); FromRects unites and bands them.
    std::vector<Rect> merged;
    merged.reserve(spans_.size());
    for (const Rect& s : spans_) {
      if (!merged.empty() && merged.back().left == s.left && merged.back().right == s.right &&
          merged.back().bottom == s.top) {
        merged.back().bottom = s.bottom;
      } else {
        merged.push_back(s);
      }
    }
    return Region::FromRects(merged);
  }

 private:
  std::vector<Rect> spans_;
};

Rect Normalised(const Rect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

}  // namespace

Region Region::Ellipse(const Rect& bounds) {
  const Rect box = Normalised(bounds);
  SpanCollector spans;
  spans::EllipseRows(box, box.top, box.bottom, [&](int y, int x0, int x1) { spans.Add(y, x0, x1); });
  return spans.Take();
}

Region Region::RoundRect(const Rect& bounds, int ellipseWidth, int ellipseHeight) {
  const Rect box = Normalised(bounds);
  SpanCollector spans;
  spans::RoundRectRows(box, ellipseWidth, ellipseHeight, box.top, box.bottom,
                       [&](int y, int x0, int x1) { spans.Add(y, x0, x1); });
  return spans.Take();
}

Region Region::Polygon(const std::vector<Point>& points, bool winding) {
  SpanCollector spans;
  spans::PolygonRows(points, winding, INT32_MIN, INT32_MAX, [&](int y, int x0, int x1) { spans.Add(y, x0, x1); });
  return spans.Take();
}

}  // namespace rp::platform
