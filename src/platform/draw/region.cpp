/*
 * Does set arithmetic on pixel regions by lending their rectangles to pixman and copying the
 * answer back. Each operation builds temporary pixman regions, runs on them and stores the
 * resulting boxes in a new Region, so the operands are left as they were. Pixman's banded form is
 * what keeps the rectangles from overlapping, and the defaulted equality compares these lists as
 * they stand.
 */
#include "platform/draw/region.h"

#include <pixman.h>

#include <algorithm>
#include <limits>

namespace rp::platform {
namespace {

// Owns a pixman region for the span of one operation.
class PixmanRegion {
 public:
  PixmanRegion() { pixman_region32_init(&region_); }
  // The rectangles may overlap and come in any order, since pixman unites and bands them. Empty
  // ones are dropped first.
  explicit PixmanRegion(const std::vector<Rect>& rects) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const Rect& r : rects) {
      if (!r.IsEmpty()) boxes.push_back({r.left, r.top, r.right, r.bottom});
    }
    pixman_region32_init_rects(&region_, boxes.data(), static_cast<int>(boxes.size()));
  }
  PixmanRegion(const PixmanRegion&) = delete;
  PixmanRegion& operator=(const PixmanRegion&) = delete;
  ~PixmanRegion() { pixman_region32_fini(&region_); }

  pixman_region32_t* get() { return &region_; }

  // The box array belongs to the pixman region, so it is copied out before that region is
  // finalised.
  std::vector<Rect> ToRects() {
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &count);
    std::vector<Rect> rects;
    rects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) rects.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return rects;
  }

 private:
  pixman_region32_t region_;
};

// `operation` takes the result first and then the operands, as pixman's functions do; the order of
// a and b matters for Subtract.
template <class Operation>
std::vector<Rect> Combine(const std::vector<Rect>& a, const std::vector<Rect>& b, Operation operation) {
  PixmanRegion left(a), right(b), result;
  operation(result.get(), left.get(), right.get());
  return result.ToRects();
}

}  // namespace

Region::Region(const Rect& rect) {
  if (!rect.IsEmpty()) rects_.push_back(rect);
}

Region Region::FromRects(const std::vector<Rect>& rects) {
  PixmanRegion region(rects);
  Region result;
  result.rects_ = region.ToRects();
  return result;
}

Rect Region::Bounds() const {
  Rect bounds;
  for (const Rect& r : rects_) bounds = bounds.Union(r);
  return bounds;
}

bool Region::Contains(Point p) const {
  return std::any_of(rects_.begin(), rects_.end(), [p](const Rect& r) { return r.Contains(p); });
}

bool Region::Intersects(const Rect& rect) const {
  return std::any_of(rects_.begin(), rects_.end(), [&rect](const Rect& r) { return !r.Intersect(rect).IsEmpty(); });
}

Region Region::Union(const Region& other) const {
  Region result;
  result.rects_ = Combine(rects_, other.rects_, pixman_region32_union);
  return result;
}

Region Region::Intersect(const Region& other) const {
  Region result;
  result.rects_ = Combine(rects_, other.rects_, pixman_region32_intersect);
  return result;
}

Region Region::Subtract(const Region& other) const {
  Region result;
  result.rects_ = Combine(rects_, other.rects_, pixman_region32_subtract);
  return result;
}

Region Region::Xor(const Region& other) const {
  // The pixels in either region less those in both.
  return Union(other).Subtract(Intersect(other));
}

// A shift by the same amount keeps the order and the bands, so no pass through pixman is needed.
Region Region::Offset(int dx, int dy) const {
  Region result;
  result.rects_.reserve(rects_.size());
  for (const Rect& r : rects_) result.rects_.push_back(r.Offset(dx, dy));
  return result;
}

Region Region::Mirror(int width) const {
  std::vector<Rect> mirrored;
  mirrored.reserve(rects_.size());
  // Left and right change places: with a width of 100, the columns 10 to 30 become 70 to 90. This
  // reverses the order within each band, so FromRects has to put the rectangles in order again.
  for (const Rect& r : rects_) mirrored.push_back({width - r.right, r.top, width - r.left, r.bottom});
  return FromRects(mirrored);
}

}  // namespace rp::platform
