/*
 * Turns shape masks, rectangles and brushes into pixels, and blurs pixel blocks for the
 * transparency layers. Both painting functions first cut their work to the drawable area, then
 * choose a path: with a pixel surface they combine each pixel with what is already there,
 * otherwise they fill rectangles through Cairo with colours worked out against white. BrushColours
 * resolves the colours once per call and answers for single pixels on either path. PixelRows is a
 * view that owns nothing, so the surface must outlive it, and Cairo has to be told after its
 * pixels are written.
 */
#include "platform/draw/device_paint.h"

#include <algorithm>

#include "platform/draw/raster_ops.h"
#include "platform/draw/system_colour.h"

namespace rp::platform {
namespace {

// Stands for the destination in raster operations on paged targets, where no existing pixels are
// read.
constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
constexpr std::uint32_t kPatternCopy = 0xF00021;

// In the operation byte the high four bits are the results with the pattern bit set and the low
// four those with it clear. Equal halves mean the pattern has no influence: 0xF0 uses it, 0x55
// does not.
bool RopUsesPattern(std::uint32_t rop) {
  const std::uint32_t t = (rop >> 16) & 0xFF;
  return ((t >> 4) & 0x0F) != (t & 0x0F);
}

void FillPagedRects(cairo_t* cr, const std::vector<Rect>& rects) {
  for (const Rect& r : rects) cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  cairo_fill(cr);
}

// The top byte is ignored; the source is set fully opaque.
void SetSourcePixel(cairo_t* cr, std::uint32_t pixel) {
  cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
}

// Fills rectangles of a paged target with a brush: solid colours directly, hatches and patterns through an 8x8
// repeating image aligned to the device origin. `transform` maps the brush pixel to what lands on white paper.
template <class Transform>
void FillPagedWithBrush(cairo_t* cr, const std::vector<Rect>& rects, const BrushColours& colours,
                        Transform&& transform) {
  // Returns before the tile is built, as there is nothing to fill.
  if (rects.empty()) return;
  cairo_save(cr);
  if (colours.brush.style == BrushStyle::Solid) {
    SetSourcePixel(cr, transform(colours.colour));
  } else {
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    const PixelRows rows = PixelRows::Of(tile);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const auto pixel = colours.At(x, y);
        // Hatch gaps stay at 0, so the page shows through. The others have full alpha, which makes
        // their premultiplied and plain colours the same.
        rows.Row(y)[x] = pixel ? (0xFF000000u | transform(*pixel)) : 0u;
      }
    }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    // Keeps the tile's pixels hard-edged if the page is scaled; smoothing would blur the hatch
    // lines.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern, and the pattern one to the tile, so both
    // can be released before the fill.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
  }
  FillPagedRects(cr, rects);
  cairo_restore(cr);
}

std::vector<Rect> CutToArea(const std::vector<Rect>& rects, const Region& area) {
  return Region::FromRects(rects).Intersect(area).Rects();
}

}  // namespace

// Needs an image surface. Flushing before the pixels are read, and marking it dirty after they are
// written, is left to the caller.
PixelRows PixelRows::Of(cairo_surface_t* surface) {
  PixelRows rows;
  rows.data = cairo_image_surface_get_data(surface);
  rows.stride = cairo_image_surface_get_stride(surface);
  rows.width = cairo_image_surface_get_width(surface);
  rows.height = cairo_image_surface_get_height(surface);
  rows.alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  return rows;
}

bool HatchLineAt(Hatch hatch, int x, int y) {
  // Masking also works left of and above the origin: -1 & 7 is 7, so the hatch continues without a
  // break, where a remainder would give -1.
  const int hx = x & 7, hy = y & 7;
  switch (hatch) {
    case Hatch::Horizontal:
      return hy == 0;
    case Hatch::Vertical:
      return hx == 0;
    case Hatch::ForwardDiagonal:
      return hx == hy;
    case Hatch::BackwardDiagonal:
      return hx + hy == 7;
    case Hatch::Cross:
      return hx == 0 || hy == 0;
    case Hatch::DiagonalCross:
      return hx == hy || hx + hy == 7;
  }
  return false;
}

BrushColours::BrushColours(const Brush& b, const DeviceContextState& state)
    : brush(b),
      colour(ToPixel(ResolveColour(b.colour))),
      text(ToPixel(ResolveColour(state.textColour))),
      background(ToPixel(ResolveColour(state.backgroundColour))),
      opaque(state.backgroundMode == BackgroundMode::Opaque) {}

// Expects device coordinates, so neighbouring shapes filled separately have patterns that line up.
std::optional<std::uint32_t> BrushColours::At(int x, int y) const {
  switch (brush.style) {
    case BrushStyle::Solid:
      return colour;
    case BrushStyle::Null:
      return std::nullopt;
    case BrushStyle::Hatched:
      if (HatchLineAt(brush.hatch, x, y)) return colour;
      return opaque ? std::optional<std::uint32_t>(background) : std::nullopt;
    case BrushStyle::Pattern: {
      // The leftmost pixel is the highest bit: x = 10 gives column 2 and a shift of 5. Clear bits
      // take the background colour whatever the background mode, unlike hatch gaps.
      const bool set = (brush.pattern[static_cast<size_t>(y & 7)] >> (7 - (x & 7))) & 1;
      return set ? text : background;
    }
  }
  return std::nullopt;
}

// With an area from 0 to 100, a margin of 5 and bounds from 50 to 300, the window runs from 50 to
// 105.
Rect ShapeWindow(const DeviceContext::Impl& impl, const Rect& bounds, int margin) {
  const Rect area = impl.DrawableArea().Bounds();
  return area.Inflate(margin, margin).Intersect(bounds);
}

void PaintShapeMask(DeviceContext::Impl& impl, const ShapeMask& mask) {
  const DeviceContextState& state = impl.state;
  const BrushColours brush(state.brush, state);
  const std::uint32_t pen = ToPixel(ResolveColour(state.pen.colour));
  const std::uint32_t gap = brush.background;
  const RasterMode mode = state.rasterMode;
  if (mode == RasterMode::Nop) return;
  // Also cut to the mask's window, so the loops below ask the mask only about pixels it covers.
  const Region area = impl.DrawableArea().Intersect(Region(mask.Window()));

  if (cairo_surface_t* surface = impl.PixelSurface()) {
    const PixelRows rows = PixelRows::Of(surface);
    const std::uint32_t alpha = rows.alpha ? 0xFF000000u : 0u;
    for (const Rect& r : area.Rects()) {
      for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* row = rows.Row(y);
        // Narrows the walk to the part of the row the mask marks; if first is not below end, the
        // row is skipped.
        const int first = std::max(r.left, mask.RowFirst(y)), end = std::min(r.right, mask.RowEnd(y));
        for (int x = first; x < end; ++x) {
          std::optional<std::uint32_t> source;
          switch (mask.At(x, y)) {
            case ShapeMask::kPen:
              source = pen;
              break;
            case ShapeMask::kGap:
              source = gap;
              break;
            case ShapeMask::kBrush:
              source = brush.At(x, y);
              break;
            default:
              break;
          }
          // The old alpha byte is masked off before the colours are combined and a full one is put
          // back on ARGB32. Pixels without a source keep their value.
          if (source) row[x] = alpha | ApplyRasterMode(mode, *source, row[x] & kRgbMask);
        }
      }
    }
    // Cairo does not notice direct writes and could otherwise go on using stale contents.
    impl.MarkDirty(surface);
    return;
  }

  cairo_t* cr = impl.PrepareDraw();
  if (!cr) return;
  auto onPaper = [mode](std::uint32_t p) { return ApplyRasterMode(mode, p, kWhitePixel); };
  cairo_save(cr);
  // Edges are not smoothed, so adjoining rectangles meet without pale seams.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  FillPagedWithBrush(cr, CutToArea(mask.Runs(ShapeMask::kBrush), area), brush, onPaper);
  const std::vector<Rect> gaps = CutToArea(mask.Runs(ShapeMask::kGap), area);
  if (!gaps.empty()) {
    SetSourcePixel(cr, onPaper(gap));
    FillPagedRects(cr, gaps);
  }
  const std::vector<Rect> pens = CutToArea(mask.Runs(ShapeMask::kPen), area);
  if (!pens.empty()) {
    SetSourcePixel(cr, onPaper(pen));
    FillPagedRects(cr, pens);
  }
  cairo_restore(cr);
}

void FillDeviceRects(DeviceContext::Impl& impl, const std::vector<Rect>& rects, const Brush& brush,
                     std::uint32_t rop3) {
  const bool usesPattern = RopUsesPattern(rop3);
  // A null brush stops only operations that need the pattern; one such as 0x55, which inverts the
  // destination, still runs.
  if (usesPattern && brush.style == BrushStyle::Null) return;
  const BrushColours colours(brush, impl.state);
  const Region area = impl.DrawableArea().Intersect(Region::FromRects(rects));
  if (area.IsEmpty()) return;

  if (cairo_surface_t* surface = impl.PixelSurface()) {
    const PixelRows rows = PixelRows::Of(surface);
    const std::uint32_t alpha = rows.alpha ? 0xFF000000u : 0u;
    // A solid pattern copy does not depend on the old pixels, so whole rows can be filled without
    // reading them. Only the operation byte is compared.
    const bool plainCopy = (rop3 & 0xFF0000) == (kPatternCopy & 0xFF0000) && brush.style == BrushStyle::Solid;
    for (const Rect& r : area.Rects()) {
      for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* row = rows.Row(y);
        if (plainCopy) {
          std::fill(row + r.left, row + r.right, alpha | colours.colour);
          continue;
        }
        for (int x = r.left; x < r.right; ++x) {
          std::uint32_t pattern = 0;
          if (usesPattern) {
            const auto p = colours.At(x, y);
            // A transparent hatch gap leaves the destination untouched, even under an operation
            // that would change it.
            if (!p) continue;
            pattern = *p;
          }
          row[x] = alpha | ApplyRop3(rop3, pattern, 0, row[x] & kRgbMask);
        }
      }
    }
    impl.MarkDirty(surface);
    return;
  }

  cairo_t* cr = impl.PrepareDraw();
  if (!cr) return;
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  if (usesPattern) {
    FillPagedWithBrush(cr, area.Rects(), colours,
                       [rop3](std::uint32_t p) { return ApplyRop3(rop3, p, 0, kWhitePixel); });
  } else {
    // Without a pattern the result on white is one colour for the whole area: 0x55 turns white
    // into black.
    SetSourcePixel(cr, ApplyRop3(rop3, 0, 0, kWhitePixel));
    FillPagedRects(cr, area.Rects());
  }
  cairo_restore(cr);
}

// Works in place. The four bytes of a pixel are averaged separately and alike, so colour must be
// premultiplied for transparent surroundings not to tint the edges.
void BlurPixels(const PixelRows& pixels, int radius) {
  if (radius <= 0 || pixels.width <= 0 || pixels.height <= 0) return;
  const int w = pixels.width, h = pixels.height;
  // Three box passes each way approach a Gaussian; every pass is a running sum, so the cost does not grow with
  // the radius. Edges repeat the outermost pixel. Both passes walk the pixels row by row.
  const int r = std::min(radius, std::max(w, h));
  // Number of pixels in the window: radius 2 gives 5. A radius of 256 on a 10 by 4 block has been
  // cut to 10, giving 21.
  const std::uint32_t n = static_cast<std::uint32_t>(2 * r + 1);
  auto channel = [](std::uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; };
  std::vector<std::uint32_t> line(static_cast<size_t>(w));
  std::vector<std::uint32_t> copy(static_cast<size_t>(w) * static_cast<size_t>(h));
  std::vector<std::uint32_t> sums(static_cast<size_t>(w) * 4);
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {
      std::uint32_t* row = pixels.Row(y);
      // The row is overwritten as the window moves, yet the original values are still needed when
      // they leave it.
      std::copy(row, row + w, line.begin());
      std::uint32_t s[4] = {0, 0, 0, 0};
      auto at = [&](int x) { return line[static_cast<size_t>(std::clamp(x, 0, w - 1))]; };
      // Fills the window around x = 0. With radius 1, the values 10, 40, 10, 0 start with 10 + 10
      // + 40 = 60, so the first result is 20.
      for (int x = -r; x <= r; ++x) {
        for (int c = 0; c < 4; ++c) s[c] += channel(at(x), c);
      }
      for (int x = 0; x < w; ++x) {
        std::uint32_t p = 0;
        for (int c = 0; c < 4; ++c) p |= (s[c] / n) << (8 * c);
        row[x] = p;
        const std::uint32_t in = at(x + r + 1), out = at(x - r);
        // The unsigned difference may wrap, but the sum wraps back, because it always equals the
        // total of the window's values.
        for (int c = 0; c < 4; ++c) s[c] += channel(in, c) - channel(out, c);
      }
    }
    // The vertical step needs its input unchanged too, so the whole block is copied after the rows
    // are done.
    for (int y = 0; y < h; ++y)
      std::copy(pixels.Row(y), pixels.Row(y) + w, copy.begin() + static_cast<std::ptrdiff_t>(y) * w);
    auto source = [&](int y) { return copy.data() + static_cast<std::ptrdiff_t>(std::clamp(y, 0, h - 1)) * w; };
    // One running sum per column and channel, cleared so that nothing carries over from the
    // previous pass.
    std::fill(sums.begin(), sums.end(), 0u);
    for (int y = -r; y <= r; ++y) {
      const std::uint32_t* row = source(y);
      for (int x = 0; x < w; ++x) {
        for (int c = 0; c < 4; ++c) sums[static_cast<size_t>(x) * 4 + c] += channel(row[x], c);
      }
    }
    for (int y = 0; y < h; ++y) {
      std::uint32_t* out = pixels.Row(y);
      const std::uint32_t* in = source(y + r + 1);
      const std::uint32_t* gone = source(y - r);
      for (int x = 0; x < w; ++x) {
        std::uint32_t* sx = &sums[static_cast<size_t>(x) * 4];
        std::uint32_t p = 0;
        for (int c = 0; c < 4; ++c) {
          // Rounds down. Since a colour's sum never exceeds the alpha sum in premultiplied input,
          // the result stays validly premultiplied.
          p |= (sx[c] / n) << (8 * c);
          sx[c] += channel(in[x], c) - channel(gone[x], c);
        }
        out[x] = p;
      }
    }
  }
}

Rect OpaqueBounds(const PixelRows& pixels) {
  Rect bounds;
  for (int y = 0; y < pixels.height; ++y) {
    const std::uint32_t* row = pixels.Row(y);
    int first = -1, last = -1;
    for (int x = 0; x < pixels.width; ++x) {
      if (row[x] >> 24) {
        if (first < 0) first = x;
        last = x;
      }
    }
    // The right and bottom edges are exclusive. Fully transparent rows add nothing, so a blank
    // block returns the default Rect.
    if (first >= 0) bounds = bounds.Union(Rect{first, y, last + 1, y + 1});
  }
  return bounds;
}

// Shares memory and stride with the original, so writes through the part land in the same surface.
PixelRows PixelRows::Part(const Rect& part) const {
  PixelRows rows = *this;
  const Rect cut = part.Intersect(Rect{0, 0, width, height});
  // Pixels are 4 bytes: with a stride of 400, a corner at (5, 2) starts 820 bytes in.
  rows.data = data + static_cast<std::ptrdiff_t>(cut.top) * stride + static_cast<std::ptrdiff_t>(cut.left) * 4;
  rows.width = cut.Width();
  rows.height = cut.Height();
  return rows;
}

}  // namespace rp::platform
