// Borders and shaded frames. Widths follow the zoom and, while printing, the printer's resolution, so a border
// keeps its look on paper.

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/gobs/object_record.h"
#include "engine/paint/paint_service.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

using platform::Colour;
using platform::DeviceContext;
using platform::Rect;

// n scaled by f, never below 1, truncated.
int Scaled(int n, double f) {
  const double product = n * f;
  // Zero and negative products also give 1, so a scaled width never vanishes: 4 at 0.5 gives 2,
  // while 2 at 0.4 gives 0.8 and is raised to 1.
  return product <= 1.0 ? 1 : static_cast<int>(product);
}

double ZoomFactor(const RPInstance& instance) {
  // A zoom of 0 counts as unset and means 100. The preview zoom multiplies the instance's own
  // zoom, and only in print preview: 150 with a preview zoom of 50 gives 0.75.
  double factor = (instance.zoom == 0 || instance.zoom == 100) ? 1.0 : instance.zoom * 0.01;
  if (instance.state.Has(State::PrintPreview) && instance.previewZoom != 0 && instance.previewZoom != 100) {
    factor *= instance.previewZoom * 0.01;
  }
  return factor;
}

// Takes a wide value so that callers can add a margin to an edge before clamping, without the sum
// overflowing first.
int ClampShort(long long v) {
  return static_cast<int>(std::clamp<long long>(v, -32768, 32767));
}

// A rectangle drawn with the null pen selected: it covers one pixel less to the right and below, as the strip
// geometry of the frames expects.
void FillStrip(DeviceContext& dc, const Rect& strip) {
  if (!strip.IsEmpty()) {
    dc.Rectangle(strip);
  }
}

// The strip with a gap where it crosses the excluded rectangle.
void FillRectExcluding(DeviceContext& dc, const Rect* excluded, const Rect& strip) {
  // With no excluded rectangle the overlap stays empty and the strip is filled whole.
  const Rect meet = excluded != nullptr ? strip.Intersect(*excluded) : Rect{};
  if (meet.IsEmpty()) {
    FillStrip(dc, strip);
    return;
  }
  Rect before = strip;
  // An overlap that starts at the strip's left edge cuts it from top to bottom, any other cuts it
  // from left to right. Strip {0,0,100,2} with {10,-5,40,8} excluded overlaps in {10,0,40,2},
  // which leaves {0,0,10,2} and {40,0,100,2}. A part that comes out empty is dropped by FillStrip.
  if (meet.left == strip.left) {
    before.bottom = meet.top;
  } else {
    before.right = meet.left;
  }
  FillStrip(dc, before);
  // What is left of the strip after the part before and the gap: the part after the gap.
  Rect after = strip;
  if (meet.left == strip.left) {
    after.top = meet.bottom;
  } else {
    after.left = meet.right;
  }
  FillStrip(dc, after);
}

// Selects the null pen and a solid brush for one scope and puts the previous ones back at its end.
// The device context must outlive it.
class ScopedFill {
 public:
  ScopedFill(DeviceContext& dc, Colour colour)
      : dc_(dc),
        pen_(dc.SelectPen({platform::PenStyle::Null, 0, 0})),
        brush_(dc.SelectBrush({platform::BrushStyle::Solid, colour})) {}
  ~ScopedFill() {
    dc_.SelectPen(pen_);
    dc_.SelectBrush(brush_);
  }
  // A copy would restore the old pen and brush a second time, possibly over a later selection.
  ScopedFill(const ScopedFill&) = delete;
  ScopedFill& operator=(const ScopedFill&) = delete;

 private:
  DeviceContext& dc_;
  platform::Pen pen_;
  platform::Brush brush_;
};

// Both rectangles hold the last pixel drawn as right and bottom, not the one after it. Each far
// edge therefore gets 2 added: one because the strip's edge is exclusive, one for the pixel lost
// to the null pen. When o equals i the frame is one pixel thick: from left 9 the strip runs 9 to
// 11 and paints column 9.
void DrawSolidFrame(DeviceContext& dc, const Rect& o, const Rect& i, const Rect* excluded, Colour colour) {
  ScopedFill fill(dc, colour);
  FillRectExcluding(dc, excluded, {o.left, i.top + 1, i.left + 2, o.bottom + 2});
  FillRectExcluding(dc, excluded, {o.left, o.top, i.right + 2, i.top + 2});
  FillRectExcluding(dc, excluded, {i.right, o.top, o.right + 2, i.bottom + 2});
  FillRectExcluding(dc, excluded, {i.left + 1, i.bottom, o.right + 2, o.bottom + 2});
}

// One colour ramp of a shaded frame, per channel.
struct Ramp {
  int value[3];
  int increment[3];
  int remainder[3];

  // n is the frame's thickness in pixels and step the thickness of one ring. A single pixel has no
  // room for a ramp and takes the colour halfway between start and end.
  Ramp(Colour start, Colour end, int n, int step) : value{}, increment{}, remainder{} {
    const int s[3] = {platform::RedOf(start), platform::GreenOf(start), platform::BlueOf(start)};
    const int e[3] = {platform::RedOf(end), platform::GreenOf(end), platform::BlueOf(end)};
    for (int c = 0; c < 3; ++c) {
      const int span = e[c] - s[c];
      if (n == 1) {
        value[c] = s[c] + span / 2;
        continue;
      }
      value[c] = s[c];
      const int q = n / step;
      if (q > 2) {
        // d is the number of advances between the first and last ring. For n 4 and step 1 it is 3,
        // so a span of 100 gives increment 33 and remainder 1, and the channel rises by 0, 34, 67,
        // 100.
        const int d = q - (n % step == 0 ? 1 : 0);
        increment[c] = span / d;
        remainder[c] = span - increment[c] * d;
      } else {
        increment[c] = span;
      }
    }
  }
  Colour Current() const { return platform::Rgb(value[0], value[1], value[2]); }
  void Advance() {
    for (int c = 0; c < 3; ++c) {
      value[c] += increment[c];
      // The remainder has the sign of the span, because integer division truncates towards zero.
      // It is spent one unit per ring, on the earliest rings, in either direction.
      if (remainder[c] > 0) {
        ++value[c];
        --remainder[c];
      } else if (remainder[c] < 0) {
        --value[c];
        ++remainder[c];
      }
      value[c] = std::clamp(value[c], 0, 255);
    }
  }
};

}  // namespace

RPBorderMargins RPPaintService::GetBorderMargins(std::int16_t border, platform::Point* point) {
  const RPInstance& instance = Instance();
  const double zoom = ZoomFactor(instance);
  const double fx = presentation_.PrintScaleX() * zoom;
  const double fy = presentation_.PrintScaleY() * zoom;
  // The point is both input and output: it is scaled in place by the same factors as the margins.
  if (point != nullptr) {
    point->x = Scaled(point->x, fx);
    point->y = Scaled(point->y, fy);
  }
  switch (static_cast<BorderCode>(border)) {
    case BorderCode::ShadowBox:
      return {1, 1, Scaled(4, fx), Scaled(4, fy)};
    case BorderCode::Box:
      return {1, 1, 1, 1};
    case BorderCode::Resize: {
      // The smaller of the two axes is used for all sides, so the frame is equally thick even
      // where the horizontal and vertical scales differ.
      const int m = std::min(Scaled(platform::GetSystemMetrics(platform::SM_CXFRAME), fx),
                             Scaled(platform::GetSystemMetrics(platform::SM_CYFRAME), fy));
      return {m, m, m, m};
    }
    case BorderCode::Underline:
      return {0, 0, 0, 1};
    case BorderCode::Lowered:
    case BorderCode::Raised:
    case BorderCode::RaisedOther:
    case BorderCode::LoweredOther: {
      const int m = std::min(Scaled(2, fx), Scaled(2, fy));
      return {m, m, m, m};
    }
    case BorderCode::None:
      break;
  }
  return {};
}

Rect RPPaintService::InflateRectByBorder(std::int16_t border, const Rect& rect) {
  const RPBorderMargins m = GetBorderMargins(border, nullptr);
  return {ClampShort(static_cast<long long>(rect.left) - m.left), ClampShort(static_cast<long long>(rect.top) - m.top),
          ClampShort(static_cast<long long>(rect.right) + m.right),
          ClampShort(static_cast<long long>(rect.bottom) + m.bottom)};
}

void RPPaintService::DrawShadedFrame(DeviceContext& dc, int step, Rect outer, Rect inner, const Rect* excluded,
                                     Colour c1, Colour c2, Colour c3, Colour c4) {
  // A step of 0 would divide by zero in Ramp and keep the loop below from ending.
  step = std::max(step, 1);
  int n = inner.left - outer.left + 1;
  Ramp topLeft(c1, c2, n, step);
  // Both ramps run from the outermost ring inwards, so the bottom right one starts at c4 and ends
  // at c3.
  Ramp bottomRight(c4, c3, n, step);
  while (n > 0) {
    {
      ScopedFill fill(dc, bottomRight.Current());
      // With step 1 the strips of a ring do not overlap: the bottom left and top right corners
      // belong to the bottom right colour.
      FillRectExcluding(dc, excluded, {outer.left, outer.bottom, outer.right + step + 1, outer.bottom + step + 1});
      FillRectExcluding(dc, excluded, {outer.right, outer.top, outer.right + step + 1, outer.bottom + 1});
    }
    {
      ScopedFill fill(dc, topLeft.Current());
      FillRectExcluding(dc, excluded, {outer.left, outer.top, outer.left + step + 1, outer.bottom + 1});
      FillRectExcluding(dc, excluded, {outer.left + step, outer.top, outer.right + 1, outer.top + step + 1});
    }
    topLeft.Advance();
    bottomRight.Advance();
    outer = {outer.left + step, outer.top + step, outer.right - step, outer.bottom - step};
    n -= step;
  }
}

void RPPaintService::DrawBorder(RPPaintContext& context, const RPObjectRecord* object, const Rect& rect,
                                std::int16_t border, const Rect* excluded) {
  using namespace platform;
  const auto code = static_cast<BorderCode>(border);
  if (border < 1 || border > 8 || rect.IsEmpty() || context.dc == nullptr) {
    return;
  }
  DeviceContext& dc = *context.dc;
  // Right and bottom become the last pixel inside. For {10,10,50,30} and margins of 2, the inner
  // ring r1 ends up as {9,9,50,30} and the outer ring r2 as {8,8,51,31}, two pixels of frame.
  Rect r1{rect.left, rect.top, rect.right - 1, rect.bottom - 1};
  Rect r2 = r1;
  const RPBorderMargins m = GetBorderMargins(border, nullptr);
  int step = 1;
  if (const double scale = presentation_.GetZoomScale(); scale >= 3.0) {
    // Large scales use thicker rings, and so fewer of them: scale 3 gives step 2, scale 5 gives
    // step 3.
    step = (static_cast<int>(scale) + 1) / 2;
  }
  r1 = r1.Inflate(1, 1);
  r2 = r2.Inflate(m.left, m.top);
  const Colour black = 0;
  switch (code) {
    case BorderCode::ShadowBox: {
      DrawSolidFrame(dc, r2, r1, nullptr, black);
      const int dx = m.right - m.left;
      const int dy = m.bottom - m.top;
      // At small scales the scaled margin shrinks to the 1 pixel of the box itself, and no shadow
      // is left to draw.
      if (dx < 1 && dy < 1) {
        return;
      }
      r2 = r2.Offset(dx, dy);
      ScopedFill fill(dc, GetSysColor(COLOR_BTNSHADOW));
      FillStrip(dc, {r2.left, r2.bottom - dy + 1, r2.right + 2, r2.bottom + 2});
      FillStrip(dc, {r2.right - dx + 1, r2.top, r2.right + 2, r2.bottom - dy + 2});
      return;
    }
    case BorderCode::Box:
      DrawSolidFrame(dc, r2, r1, excluded, black);
      return;
    case BorderCode::Resize: {
      Rect o = r2;
      // This equals the margin m, since r1 lies one pixel outside the rectangle and r2 lies m
      // pixels outside.
      const int n = r1.left - o.left + 1;
      const double f = std::min(static_cast<double>(n) / std::max(1, GetSystemMetrics(SM_CXFRAME)),
                                static_cast<double>(n) / std::max(1, GetSystemMetrics(SM_CYFRAME)));
      int a = 2;
      int b = n == 2 ? 0 : 1;
      if (f >= 1) {
        a = static_cast<int>(2 * f);
        b = static_cast<int>(f);
      }
      // The thickness is split into an outer shaded part a, a flat middle and an inner line b.
      // With sizing frame metrics of 4 and n 8, f is 2, so a is 4, b is 2 and 2 pixels remain for
      // the middle.
      const int middle = n - a - b;
      DrawShadedFrame(dc, step, o, o.Inflate(-(a - 1), -(a - 1)), nullptr, GetSysColor(COLOR_3DLIGHT),
                      GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DDKSHADOW));
      o = o.Inflate(-a, -a);
      if (middle > 0) {
        DrawSolidFrame(dc, o, o.Inflate(-(middle - 1), -(middle - 1)), nullptr, GetSysColor(COLOR_INACTIVEBORDER));
        o = o.Inflate(-middle, -middle);
      }
      if (b > 0) {
        DrawSolidFrame(dc, o, o.Inflate(-(b - 1), -(b - 1)), nullptr, GetSysColor(COLOR_3DLIGHT));
      }
      return;
    }
    case BorderCode::Underline: {
      r2 = {r2.left, r2.top - m.bottom, r2.right, r2.bottom + m.bottom};
      ScopedFill fill(dc, black);
      // One row directly below the rectangle and exactly as wide as it.
      FillStrip(dc, {r1.left + 1, r1.bottom, r1.right + 1, r2.bottom + 2});
      return;
    }
    default:
      break;
  }
  const bool groupBox = object != nullptr && object->kind == ObjectKind::GroupBox;
  const Colour shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW),
               light = GetSysColor(COLOR_3DLIGHT), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Order of the colours: top left outer, top left inner, bottom right inner, bottom right outer.
  Colour c[4]{};
  switch (code) {
    case BorderCode::Lowered:
      // A group box gets two colours that swap between the outer and inner ring, which reads as a
      // groove or ridge rather than a sunken or raised surface.
      groupBox ? (void)(c[0] = shadow, c[1] = highlight, c[2] = shadow, c[3] = highlight)
               : (void)(c[0] = shadow, c[1] = dark, c[2] = light, c[3] = highlight);
      break;
    case BorderCode::Raised:
      groupBox ? (void)(c[0] = highlight, c[1] = shadow, c[2] = highlight, c[3] = shadow)
               : (void)(c[0] = light, c[1] = highlight, c[2] = shadow, c[3] = dark);
      break;
    case BorderCode::RaisedOther:
      c[0] = highlight, c[1] = light, c[2] = shadow, c[3] = dark;
      break;
    default:  // lowered, second style
      c[0] = shadow, c[1] = light, c[2] = light, c[3] = shadow;
      break;
  }
  DrawShadedFrame(dc, step, r2, r1, excluded, c[0], c[1], c[2], c[3]);
}

}  // namespace rp
