#pragma once
// Puts rasterised shapes and brush fills onto a device context's target: pixel by pixel on raster targets (so that
// raster modes act on the pixels), as rectangles and patterns on paged targets (against white paper).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/draw/device_context_impl.h"
#include "platform/draw/shape_mask.h"

namespace rp::platform {

// The colours a brush gives, resolved once for a drawing call.
struct BrushColours {
  Brush brush;
  std::uint32_t colour = 0;      // pixel of the brush colour (hatch lines)
  std::uint32_t text = 0;        // pixel of the text colour (set pattern bits)
  std::uint32_t background = 0;  // pixel of the background colour (gaps)
  bool opaque = true;            // whether hatch gaps take the background colour

  BrushColours(const Brush& brush, const DeviceContextState& state);
  // The brush's pixel at device (x, y), or none where a hatch gap stays transparent.
  std::optional<std::uint32_t> At(int x, int y) const;
};

// Whether the 8x8 hatch has a line at device (x, y); the pattern repeats from the device origin.
bool HatchLineAt(Hatch hatch, int x, int y);

// Paints a shape mask: kPen in the pen colour and kGap in the background colour under the raster mode, kBrush with
// the brush under the raster mode. Only the drawable area is touched.
void PaintShapeMask(DeviceContext::Impl& impl, const ShapeMask& mask);

// Fills device rectangles with a brush under a ternary raster operation (the source taken as black), within the
// drawable area.
void FillDeviceRects(DeviceContext::Impl& impl, const std::vector<Rect>& rects, const Brush& brush, std::uint32_t rop3);

// The window a shape is rasterised in: the drawable area's bounds widened by `margin`, cut to `bounds`.
Rect ShapeWindow(const DeviceContext::Impl& impl, const Rect& bounds, int margin);

// Row access to an image surface's pixels.
struct PixelRows {
  unsigned char* data = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
  bool alpha = false;  // ARGB32: written pixels get a full alpha byte
  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
  }
  static PixelRows Of(cairo_surface_t* surface);
  // The pixels of a rectangle within these (cut to them), addressed from its corner.
  PixelRows Part(const Rect& part) const;
};

// The bounds of the pixels whose alpha is not zero (ARGB32).
Rect OpaqueBounds(const PixelRows& pixels);

// Blurs premultiplied ARGB32 (or RGB24) pixels with three box passes of the radius, each way.
void BlurPixels(const PixelRows& pixels, int radius);

}  // namespace rp::platform
