#include "platform/draw/background_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/draw/device_context_impl.h"
#include "platform/draw/picture_impl.h"
#include "platform/draw/system_colour.h"

namespace rp::platform {
namespace {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

Rgba ColourWithTransparency(Colour colour, int transparency) {
  const Colour c = ResolveColour(colour);
  if (c == kNoColour) return {0, 0, 0, 0};
  return {RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0, (100 - std::clamp(transparency, 0, 100)) / 100.0};
}

void AddStop(cairo_pattern_t* pattern, double at, const Rgba& c) {
  cairo_pattern_add_color_stop_rgba(pattern, std::clamp(at, 0.0, 1.0), c.r, c.g, c.b, c.a);
}

// The stops of one period of the ramp from `from` to `to`, with the focus and the scale.
void AddRampStops(cairo_pattern_t* pattern, const BackgroundDescriptor& b, const Rgba& from, const Rgba& to,
                  double coverage) {
  const bool focused = b.gradientFocus > 0 && b.gradientFocus < 100;
  AddStop(pattern, 0, from);
  if (focused) {
    AddStop(pattern, coverage * b.gradientFocus / 100.0, to);
    AddStop(pattern, coverage, from);
  } else {
    AddStop(pattern, coverage, to);
  }
}

// How many times the ramp fits the extent (1 without repetition): the period is extent / repeats.
double Repeats(const BackgroundDescriptor& b, double extentPixels, double pixelsPerUnit) {
  if (b.gradientRepetitionMode == 1 && b.gradientRepetitionCount >= 1) {
    return std::min<double>(b.gradientRepetitionCount, std::max(extentPixels, 1.0));
  }
  if (b.gradientRepetitionMode == 2 && b.gradientRepetitionLength >= 1 && pixelsPerUnit > 0) {
    const double period = std::max(1.0, b.gradientRepetitionLength * pixelsPerUnit);
    return std::max(1.0, extentPixels / period);
  }
  return 1;
}

cairo_pattern_t* GradientPattern(const BackgroundDescriptor& b, const Rect& box, double ppuY, double ppuX) {
  const Rgba colour = ColourWithTransparency(b.colour, b.transparency);
  const Rgba gradient = ColourWithTransparency(b.gradientColour, b.gradientTransparency);
  const double scale = b.gradientScale > 0 ? b.gradientScale / 100.0 : 1.0;
  const double coverage = std::min(scale, 1.0);
  const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  cairo_pattern_t* pattern = nullptr;
  double repeats = 1;
  if (b.brushMode == 5) {
    const double spread = b.gradientSpread > 0 ? b.gradientSpread / 100.0 : 1.0;
    const double rx = std::max(box.Width() / 2.0 * spread, 0.5), ry = std::max(box.Height() / 2.0 * spread, 0.5);
    repeats = Repeats(b, std::max(rx, ry), std::max(ppuX, ppuY));
    const double radius = std::max(scale, 1.0) / repeats;
    pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, radius);
    AddRampStops(pattern, b, gradient, colour, coverage);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 1 / rx, 1 / ry);
    cairo_matrix_translate(&m, -cx, -cy);
    cairo_pattern_set_matrix(pattern, &m);
  } else {
    static constexpr double kBaseDegrees[] = {0, 0, -90, -45, 45};
    const double degrees = kBaseDegrees[b.brushMode] + b.gradientAngle;
    const double phi = degrees * std::numbers::pi / 180.0;
    const double ux = std::cos(phi), uy = -std::sin(phi);
    // The extent of the rectangle along the direction, from its centre.
    const double halfW = box.Width() / 2.0, halfH = box.Height() / 2.0;
    const double reach = std::abs(ux) * halfW + std::abs(uy) * halfH;
    const double extent = std::max(2 * reach, 1.0);
    const double ppu = std::hypot(ux * ppuX, uy * ppuY);
    repeats = Repeats(b, extent, ppu);
    const double length = extent * std::max(scale, 1.0) / repeats;
    const double x0 = cx - ux * reach, y0 = cy - uy * reach;
    pattern = cairo_pattern_create_linear(x0, y0, x0 + ux * length, y0 + uy * length);
    AddRampStops(pattern, b, colour, gradient, coverage);
  }
  cairo_pattern_set_extend(pattern, repeats > 1 ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
  return pattern;
}

// The picture's pattern placed in the box by the picture mode; null when it cannot be drawn.
cairo_pattern_t* PicturePattern(const BackgroundDescriptor& b, const Picture& picture, const Rect& box, int dpiX,
                                int dpiY, cairo_surface_t*& part, Rect& placed) {
  const PictureFrame* frame = picture.impl().Frame(0);
  if (!frame) return nullptr;
  const Size size = picture.SourceSize();
  const int left = std::clamp(b.pictureClipLeft, 0, size.cx - 1), top = std::clamp(b.pictureClipTop, 0, size.cy - 1);
  const int width = size.cx - left - std::clamp(b.pictureClipRight, 0, size.cx - left - 1);
  const int height = size.cy - top - std::clamp(b.pictureClipBottom, 0, size.cy - top - 1);
  if (width <= 0 || height <= 0 || box.IsEmpty()) return nullptr;
  part = cairo_surface_create_for_rectangle(frame->surface, left, top, width, height);
  const double natural = dpiX / 96.0, naturalY = dpiY / 96.0;
  const double sx = (b.pictureScaleX > 0 ? b.pictureScaleX / 100.0 : 1.0) * natural;
  const double sy = (b.pictureScaleY > 0 ? b.pictureScaleY / 100.0 : 1.0) * naturalY;
  double scaleX = sx, scaleY = sy, originX = box.left, originY = box.top;
  switch (b.pictureMode) {
    case 1:
    case 3:
      break;
    case 2:
      originX = box.left + (box.Width() - width * sx) / 2;
      originY = box.top + (box.Height() - height * sy) / 2;
      break;
    case 4: {
      const double s = std::min(static_cast<double>(box.Width()) / width, static_cast<double>(box.Height()) / height);
      scaleX = scaleY = s;
      originX = box.left + (box.Width() - width * s) / 2;
      originY = box.top + (box.Height() - height * s) / 2;
      break;
    }
    default:
      scaleX = static_cast<double>(box.Width()) / width;
      scaleY = static_cast<double>(box.Height()) / height;
      break;
  }
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, 1 / scaleX, 1 / scaleY);
  cairo_matrix_translate(&m, -originX, -originY);
  cairo_pattern_set_matrix(pattern, &m);
  // Tiles repeat; a single picture pads its edge pixels so that smoothing does not fade its border, and is held
  // to its own rectangle by `placed`.
  cairo_pattern_set_extend(pattern, b.pictureMode == 1 ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  placed = b.pictureMode == 1 ? box
                              : Rect{static_cast<int>(std::lround(originX)), static_cast<int>(std::lround(originY)),
                                     static_cast<int>(std::lround(originX + width * scaleX)),
                                     static_cast<int>(std::lround(originY + height * scaleY))};
  return pattern;
}

Rect Normalised(const Rect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

}  // namespace

bool BackgroundNeedsPainter(const BackgroundDescriptor& b) {
  if (b.brushMode >= 1 && b.brushMode <= 5) return true;
  if (b.brushMode == 6) return !b.pictureFile.empty();
  return b.transparency > 0;
}

void PaintBackground(DeviceContext& dc, const BackgroundDescriptor& background, const Rect& rect, double pixelsPerUnitY,
                     double pixelsPerUnitX, const BackgroundOutline& outline, const Picture* picture) {
  DeviceContext::Impl& impl = dc.impl();
  impl.Record("PaintBackground", {std::to_string(rect.left), std::to_string(rect.top), std::to_string(rect.right),
                                  std::to_string(rect.bottom), std::to_string(background.brushMode)});
  if (!impl.Draws()) return;
  BackgroundDescriptor b = background;
  if (b.brushMode < 0 || b.brushMode > 6) b.brushMode = 0;
  if (b.brushMode == 6 && !picture) return;

  const Rect box = Normalised(impl.ToDevice(rect));
  Region shape(box);
  if (outline.ellipse != 0) {
    shape = Region::Ellipse(box);
  } else if (outline.cornerWidth > 0 && outline.cornerHeight > 0) {
    shape = Region::RoundRect(box, static_cast<int>(outline.cornerWidth), static_cast<int>(outline.cornerHeight));
  }
  const Region area = shape.Intersect(impl.DrawableArea());
  if (area.IsEmpty()) return;

  const bool blurred = b.brushMode == 6 && b.pictureBlur > 0;
  const double alpha = (100 - std::clamp(b.transparency, 0, 100)) / 100.0;
  if (blurred) dc.BeginLayer(static_cast<int>(std::lround(alpha * 255)), b.pictureBlur);
  cairo_t* cr = impl.PrepareDraw();
  if (cr) {
    cairo_save(cr);
    for (const Rect& r : area.Rects()) cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    if (b.brushMode == 0) {
      const Rgba c = ColourWithTransparency(b.colour, b.transparency);
      cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
      cairo_fill(cr);
    } else if (b.brushMode == 6) {
      cairo_surface_t* part = nullptr;
      Rect placed;
      cairo_pattern_t* pattern = PicturePattern(b, *picture, box, impl.dpiX, impl.dpiY, part, placed);
      if (pattern) {
        cairo_clip(cr);
        cairo_rectangle(cr, placed.left, placed.top, placed.Width(), placed.Height());
        cairo_clip(cr);
        cairo_set_source(cr, pattern);
        if (blurred) {
          cairo_paint(cr);
        } else {
          cairo_paint_with_alpha(cr, alpha);
        }
        cairo_pattern_destroy(pattern);
      }
      if (part) cairo_surface_destroy(part);
      cairo_new_path(cr);
    } else {
      cairo_pattern_t* pattern = GradientPattern(b, box, pixelsPerUnitY, pixelsPerUnitX);
      cairo_set_source(cr, pattern);
      cairo_fill(cr);
      cairo_pattern_destroy(pattern);
    }
    cairo_restore(cr);
  }
  if (blurred) dc.EndLayer();
}

}  // namespace rp::platform
