// Block transfers, colour-keyed copies and masks painted in a colour.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/draw/device_context.h"
#include "platform/draw/device_paint.h"
#include "platform/draw/raster_ops.h"
#include "platform/draw/system_colour.h"

namespace rp::platform {
namespace {

// A copy of a context's pixels (0x00RRGGBB), taken before the destination changes (the source may be the
// destination itself).
struct SourcePixels {
  // Row-major, area.Width() pixels to a row.
  std::vector<std::uint32_t> pixels;
  Rect area;  // device rectangle the copy holds
  // Does no range check: the caller must first know that the point is in `area`, as RunTransfer
  // does with Contains.
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<size_t>(y - area.top) * static_cast<size_t>(area.Width()) +
                  static_cast<size_t>(x - area.left)];
  }
};

// Expects a normalised rectangle. `out.area` can come out smaller than asked for, because it is
// cut to the surface and to the context's size; pixels beyond it later count as having no source.
// Answers false when nothing is left or the source has no pixels to read.
bool CopySource(const DeviceContext& source, const Rect& deviceRect, SourcePixels& out) {
  auto& impl = const_cast<DeviceContext::Impl&>(source.impl());
  cairo_surface_t* surface = impl.PixelSurface();
  if (!surface) return false;
  const PixelRows rows = PixelRows::Of(surface);
  out.area = deviceRect.Intersect(Rect{0, 0, std::min(rows.width, impl.size.cx), std::min(rows.height, impl.size.cy)});
  if (out.area.IsEmpty()) return false;
  out.pixels.resize(static_cast<size_t>(out.area.Width()) * static_cast<size_t>(out.area.Height()));
  for (int y = out.area.top; y < out.area.bottom; ++y) {
    const std::uint32_t* row = rows.Row(y);
    for (int x = out.area.left; x < out.area.right; ++x) {
      // The top byte is cleared so that raster operations and the colour key compare see colour
      // alone.
      out.pixels[static_cast<size_t>(y - out.area.top) * out.area.Width() + (x - out.area.left)] = row[x] & kRgbMask;
    }
  }
  return true;
}

// Maps each destination pixel to the source pixel whose cell holds its centre (nearest neighbour); negative
// sizes mirror. `put(x, y, source pixel or none)` is called for the destination pixels in the drawable area.
struct StretchMap {
  // destinationSize must not be zero, as it divides below; RunTransfer returns before using a map
  // of that kind. A negative sourceSize walks the source backwards.
  std::int64_t destinationStart, destinationSize, sourceStart, sourceSize;
  // The source coordinate for destination coordinate d.
  std::int64_t operator()(std::int64_t d) const {
    // The added 0.5 samples at the pixel's centre. Stretching 2 source pixels from 0 over 4
    // destination pixels gives t * 2 = 0.25, 0.75, 1.25, 1.75, hence columns 0, 0, 1, 1.
    const double t = (static_cast<double>(d - destinationStart) + 0.5) / static_cast<double>(destinationSize);
    return sourceStart + static_cast<std::int64_t>(std::floor(t * static_cast<double>(sourceSize)));
  }
};

// The destination rectangle in device pixels and the maps of its columns and rows to the source.
struct Transfer {
  Rect destination;  // normalised, device
  StretchMap mapX, mapY;
};

Transfer MakeTransfer(const DeviceContext::Impl& destination, const Rect& logicalDestination,
                      const DeviceContext::Impl& source, const Rect& logicalSource) {
  // The edges are ordered before the conversion because ToDevice for a right-to-left layout takes
  // `right - 1` as the last pixel, which holds only when left is below right.
  const Rect d = destination.ToDevice(Rect{std::min(logicalDestination.left, logicalDestination.right),
                                           std::min(logicalDestination.top, logicalDestination.bottom),
                                           std::max(logicalDestination.left, logicalDestination.right),
                                           std::max(logicalDestination.top, logicalDestination.bottom)});
  // Mirrors only when exactly one of the two rectangles is reversed; two reversals cancel out. The
  // test uses logical edges, so a context's right-to-left layout does not mirror the picture by
  // itself.
  const bool flipX = (logicalDestination.right < logicalDestination.left) != (logicalSource.right < logicalSource.left);
  const bool flipY = (logicalDestination.bottom < logicalDestination.top) != (logicalSource.bottom < logicalSource.top);
  const Rect s = source.ToDevice(
      Rect{std::min(logicalSource.left, logicalSource.right), std::min(logicalSource.top, logicalSource.bottom),
           std::max(logicalSource.left, logicalSource.right), std::max(logicalSource.top, logicalSource.bottom)});
  Transfer t;
  t.destination = {std::min(d.left, d.right), std::min(d.top, d.bottom), std::max(d.left, d.right),
                   std::max(d.top, d.bottom)};
  const std::int64_t sw = std::abs(static_cast<std::int64_t>(s.right) - s.left);
  const std::int64_t sh = std::abs(static_cast<std::int64_t>(s.bottom) - s.top);
  const std::int64_t sl = std::min(s.left, s.right), st = std::min(s.top, s.bottom);
  // A mirrored map starts one beyond the last column: floor of the negative span lands on last .. first.
  t.mapX = flipX ? StretchMap{t.destination.left, t.destination.Width(), sl + sw, -sw}
                 : StretchMap{t.destination.left, t.destination.Width(), sl, sw};
  t.mapY = flipY ? StretchMap{t.destination.top, t.destination.Height(), st + sh, -sh}
                 : StretchMap{t.destination.top, t.destination.Height(), st, sh};
  return t;
}

// Writes a transfer: `pixel(source pixel or none, destination pixel, x, y)` answers the new destination pixel or
// none to leave it. Raster targets are edited in place; paged targets get an image of the result against white.
template <class Combine>
void RunTransfer(DeviceContext::Impl& impl, const Transfer& t, const SourcePixels* source, Combine&& pixel) {
  // Limits the work to pixels that are inside the clip, the surface and the destination. The zero
  // size test protects the division in StretchMap.
  const Region area = impl.DrawableArea().Intersect(Region(t.destination));
  if (area.IsEmpty() || t.destination.Width() == 0 || t.destination.Height() == 0) return;
  auto sourceAt = [&](int x, int y) -> std::optional<std::uint32_t> {
    // With no source the callback still has to run for each pixel, so it gets 0 instead of none.
    if (!source) return std::uint32_t{0};
    const std::int64_t sx = t.mapX(x), sy = t.mapY(y);
    // Clamping before the narrowing keeps a far-off 64-bit coordinate from wrapping round into the
    // area.
    if (!source->area.Contains({static_cast<int>(std::clamp<std::int64_t>(sx, INT32_MIN, INT32_MAX)),
                                static_cast<int>(std::clamp<std::int64_t>(sy, INT32_MIN, INT32_MAX))})) {
      return std::nullopt;
    }
    return source->At(static_cast<int>(sx), static_cast<int>(sy));
  };
  if (cairo_surface_t* surface = impl.PixelSurface()) {
    const PixelRows rows = PixelRows::Of(surface);
    // Pixels written to a surface with alpha must be made opaque, as the combined value carries no
    // alpha of its own.
    const std::uint32_t alpha = rows.alpha ? 0xFF000000u : 0u;
    for (const Rect& r : area.Rects()) {
      for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* row = rows.Row(y);
        for (int x = r.left; x < r.right; ++x) {
          const auto s = sourceAt(x, y);
          // A destination pixel whose source lies outside the copy keeps its value.
          if (!s) continue;
          if (const auto out = pixel(*s, row[x] & kRgbMask, x, y)) row[x] = alpha | *out;
        }
      }
    }
    // Tells Cairo that its memory was changed directly; PixelSurface did the matching flush
    // before.
    impl.MarkDirty(surface);
    return;
  }
  // No pixels can be read back here, so the result is built as an image and painted. PrepareDraw
  // also puts the clip on `cr`, which matters because `box` is the bounding box and can cover
  // pixels that a clip of several rectangles leaves out.
  cairo_t* cr = impl.PrepareDraw();
  if (!cr) return;
  const Rect box = area.Bounds();
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.Width(), box.Height());
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return;
  }
  const PixelRows rows = PixelRows::Of(image);
  for (int y = box.top; y < box.bottom; ++y) {
    std::uint32_t* row = rows.Row(y - box.top);
    for (int x = box.left; x < box.right; ++x) {
      const auto s = sourceAt(x, y);
      // White stands in for the destination, so an exclusive-or of source and destination comes
      // out as the inverted source.
      const auto out = s ? pixel(*s, 0xFFFFFFu, x, y) : std::nullopt;
      // ARGB32 is premultiplied, but only fully opaque and fully clear pixels are stored, so the
      // colour needs no multiplying.
      row[x - box.left] = out ? (0xFF000000u | *out) : 0u;
    }
  }
  cairo_surface_mark_dirty(image);
  cairo_save(cr);
  cairo_set_source_surface(cr, image, box.left, box.top);
  // Keeps the pixels hard-edged should the page be shown or printed at another scale.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

// Bits 16 to 23 hold the operation's truth table; 0xCC is the one whose result equals the source.
constexpr std::uint32_t kSourceCopy = 0xCC0020;

// A plain copy at the same size onto a raster target, row by row: what RunTransfer does for it, without the
// per-pixel mapping (painting and scrolling move whole windows this way). False when the transfer is not one.
bool CopyUnscaled(DeviceContext::Impl& impl, const Transfer& t, const SourcePixels& source) {
  // Equal positive sizes mean one source pixel for each destination pixel. A mirrored transfer has
  // a negative source size and so fails this test too, and StretchBlt goes on to RunTransfer.
  if (t.mapX.sourceSize != t.mapX.destinationSize || t.mapY.sourceSize != t.mapY.destinationSize ||
      t.mapX.sourceSize <= 0 || t.mapY.sourceSize <= 0) {
    return false;
  }
  cairo_surface_t* surface = impl.PixelSurface();
  if (!surface) return false;
  const Region area = impl.DrawableArea().Intersect(Region(t.destination));
  // The shift is what is added to a destination coordinate to reach its source. Copying from
  // column 10 to column 50 gives -40, and `held` below then moves the copy's area by +40, from 10
  // to 50.
  const std::int64_t shiftX = t.mapX.sourceStart - t.mapX.destinationStart;
  const std::int64_t shiftY = t.mapY.sourceStart - t.mapY.destinationStart;
  // The destination pixels whose source lies in the copy.
  const Rect held = source.area.Offset(static_cast<int>(-shiftX), static_cast<int>(-shiftY));
  const PixelRows rows = PixelRows::Of(surface);
  const std::uint32_t alpha = rows.alpha ? 0xFF000000u : 0u;
  for (const Rect& whole : area.Rects()) {
    const Rect r = whole.Intersect(held);
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* row = rows.Row(y) + r.left;
      const std::uint32_t* from =
          &source.pixels[static_cast<size_t>(y + shiftY - source.area.top) * static_cast<size_t>(source.area.Width()) +
                         static_cast<size_t>(r.left + shiftX - source.area.left)];
      // `from` points into the copy and not into the surface, so a scroll within one context needs
      // no special row or column order when the areas overlap.
      for (int i = 0, n = r.Width(); i < n; ++i) row[i] = alpha | from[i];
    }
  }
  impl.MarkDirty(surface);
  // True even if clipping left nothing to write: the transfer is dealt with and must not be run
  // again.
  return true;
}

// In the truth table the high four bits are the results with the pattern bit set and the low four
// those with it clear; where they agree, the pattern has no influence. Source copy has 0xCC, C and
// C, so no pattern; pattern copy has 0xF0, F and 0, so the brush is needed.
bool RopUsesPatternBits(std::uint32_t rop) {
  const std::uint32_t t = (rop >> 16) & 0xFF;
  return ((t >> 4) & 0x0F) != (t & 0x0F);
}

}  // namespace

void DeviceContext::BitBlt(const Rect& destination, const DeviceContext& source, Point sourceOrigin,
                           std::uint32_t rop) {
  // The source rectangle takes the destination's signed width and height. A reversed destination
  // thus gives an equally reversed source, and the two flips cancel in MakeTransfer.
  StretchBlt(
      destination, source,
      Rect{sourceOrigin.x, sourceOrigin.y, sourceOrigin.x + destination.Width(), sourceOrigin.y + destination.Height()},
      rop);
}

void DeviceContext::StretchBlt(const Rect& destination, const DeviceContext& source, const Rect& sourceRect,
                               std::uint32_t rop) {
  // Recorded with the arguments as they were passed and before any early return, so a recorder,
  // which has no pixels, still gets the call.
  impl_->Record(
      "StretchBlt",
      {fmt::format("{}", destination.left), fmt::format("{}", destination.top), fmt::format("{}", destination.right),
       fmt::format("{}", destination.bottom), fmt::format("{}", sourceRect.left), fmt::format("{}", sourceRect.top),
       fmt::format("{}", sourceRect.right), fmt::format("{}", sourceRect.bottom), fmt::format("{:#x}", rop)});
  // Comes before the Draws test, so that the metafile is served even when there is nothing to draw
  // on. Only a plain copy is written to it.
  if (rop == kSourceCopy) WriteBlitToMetafile(*impl_, destination, source.impl(), sourceRect, std::nullopt);
  if (!impl_->Draws()) return;
  const Transfer t = MakeTransfer(*impl_, destination, source.impl(), sourceRect);
  SourcePixels pixels;
  // An operation that ignores the source runs without a copy, so a source without pixels does not
  // stop it.
  const bool needsSource = RopUsesSource(rop);
  if (needsSource) {
    const Rect s = source.impl().ToDevice(sourceRect);
    const Rect normal{std::min(s.left, s.right), std::min(s.top, s.bottom), std::max(s.left, s.right),
                      std::max(s.top, s.bottom)};
    // With no readable source the destination is left alone, not filled with black.
    if (!CopySource(source, normal, pixels)) return;
  }
  const bool needsPattern = RopUsesPatternBits(rop);
  if (needsPattern && impl_->state.brush.style == BrushStyle::Null) return;
  // The short way applies only to a plain copy; when it declines, nothing has been written yet and
  // the general path takes over.
  if (rop == kSourceCopy && CopyUnscaled(*impl_, t, pixels)) return;
  const BrushColours brush(impl_->state.brush, impl_->state);
  RunTransfer(*impl_, t, needsSource ? &pixels : nullptr,
              [&](std::uint32_t s, std::uint32_t d, int x, int y) -> std::optional<std::uint32_t> {
                std::uint32_t p = 0;
                if (needsPattern) {
                  // Where the brush has no colour for this pixel, the destination shows through
                  // unchanged.
                  const auto at = brush.At(x, y);
                  if (!at) return std::nullopt;
                  p = *at;
                }
                return ApplyRop3(rop, p, s, d);
              });
}

void DeviceContext::TransparentBlt(const Rect& destination, const DeviceContext& source, const Rect& sourceRect,
                                   Colour key) {
  impl_->Record(
      "TransparentBlt",
      {fmt::format("{}", destination.left), fmt::format("{}", destination.top), fmt::format("{}", destination.right),
       fmt::format("{}", destination.bottom), fmt::format("{}", sourceRect.left), fmt::format("{}", sourceRect.top),
       fmt::format("{}", sourceRect.right), fmt::format("{}", sourceRect.bottom), fmt::format("{:#x}", key)});
  // The key goes along, so that the metafile picture can leave out the same pixels.
  WriteBlitToMetafile(*impl_, destination, source.impl(), sourceRect, key);
  if (!impl_->Draws()) return;
  const Transfer t = MakeTransfer(*impl_, destination, source.impl(), sourceRect);
  const Rect s = source.impl().ToDevice(sourceRect);
  SourcePixels pixels;
  if (!CopySource(source,
                  Rect{std::min(s.left, s.right), std::min(s.top, s.bottom), std::max(s.left, s.right),
                       std::max(s.top, s.bottom)},
                  pixels)) {
    return;
  }
  // Resolved and converted to the layout of the copied pixels, since the two are compared as whole
  // numbers.
  const std::uint32_t keyPixel = ToPixel(ResolveColour(key));
  RunTransfer(*impl_, t, &pixels, [&](std::uint32_t sp, std::uint32_t, int, int) -> std::optional<std::uint32_t> {
    // The exact compare works for stretched pictures too: nearest neighbour yields an unblended
    // source pixel, so key pixels do not smear into near matches.
    if (sp == keyPixel) return std::nullopt;
    return sp;
  });
}

void DeviceContext::PaintMask(Point origin, int width, int height, const std::vector<std::uint8_t>& maskBits,
                              Colour colour) {
  impl_->Record("PaintMask", {fmt::format("{}", origin.x), fmt::format("{}", origin.y), fmt::format("{}", width),
                              fmt::format("{}", height), fmt::format("{:#x}", colour)});
  if ((!impl_->Draws() && !impl_->Metafile()) || width <= 0 || height <= 0 || colour == kNoColour) return;
  // Each mask row fills whole bytes: a width of 10 takes 2.
  const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
  // Dividing avoids the overflow that rowBytes * height could have. With 2 bytes a row, 5 bytes
  // hold 2 full rows, so a height of 3 is refused.
  if (maskBits.size() / rowBytes < static_cast<size_t>(height)) return;  // too short: nothing is trusted
  if (EmfWriter* emf = impl_->Metafile()) {
    // The mask as a picture: its set pixels in the colour, the others clear.
    const std::uint32_t colourPixel = ToPixel(ResolveColour(colour)) | 0xFF000000u;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int my = 0; my < height; ++my) {
      for (int mx = 0; mx < width; ++mx) {
        // The leftmost pixel is the top bit of its byte: column 10 is in byte 1, shifted right by
        // 7 - 2 = 5.
        const bool set =
            (maskBits[static_cast<size_t>(my) * rowBytes + static_cast<size_t>(mx) / 8] >> (7 - (mx & 7))) & 1;
        // The box only places the picture, so a right-to-left layout has to reverse the columns
        // within it as well.
        const int px = impl_->state.rightToLeft ? width - 1 - mx : mx;
        if (set) pixels[static_cast<size_t>(my) * width + px] = colourPixel;
      }
    }
    const Point o = impl_->ToDevice(origin);
    // In a mirrored context the origin is the rightmost pixel of the mask: origin 20 with a width
    // of 8 covers 13 to 20, hence the exclusive edge at 21.
    const Rect box = impl_->state.rightToLeft ? Rect{o.x - width + 1, o.y, o.x + 1, o.y + height}
                                              : Rect{o.x, o.y, o.x + width, o.y + height};
    emf->Bitmap(impl_->MetafileState(), box, width, height, pixels, true);
  }
  if (!impl_->Draws()) return;
  const Point o = impl_->ToDevice(origin);
  const bool mirrored = impl_->state.rightToLeft;
  // Device rectangle of the mask; a mirrored context draws it to the left of the origin, mirrored.
  const Rect box =
      mirrored ? Rect{o.x - width + 1, o.y, o.x + 1, o.y + height} : Rect{o.x, o.y, o.x + width, o.y + height};
  const std::uint32_t pixel = ToPixel(ResolveColour(colour));
  Transfer t;
  t.destination = box;
  t.mapX = StretchMap{box.left, box.Width(), 0, box.Width()};
  t.mapY = StretchMap{box.top, box.Height(), 0, box.Height()};
  // No source is passed, so the callback finds the mask bit itself from the device position. Clear
  // bits answer none and leave the destination as it is.
  RunTransfer(*impl_, t, nullptr, [&](std::uint32_t, std::uint32_t, int x, int y) -> std::optional<std::uint32_t> {
    int mx = x - box.left;
    if (mirrored) mx = width - 1 - mx;
    const int my = y - box.top;
    const bool set = (maskBits[static_cast<size_t>(my) * rowBytes + static_cast<size_t>(mx) / 8] >> (7 - (mx & 7))) & 1;
    if (!set) return std::nullopt;
    return pixel;
  });
}

}  // namespace rp::platform
