// Lines, shapes and brush fills of the device context, with the pixel rules of the header.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/draw/device_context.h"
#include "platform/draw/device_context_impl.h"
#include "platform/draw/device_paint.h"
#include "platform/draw/raster_ops.h"
#include "platform/draw/shape_mask.h"

namespace rp::platform {
namespace {

constexpr std::uint32_t kPatternCopy = 0xF00021;
constexpr std::uint32_t kDestinationInvert = 0x550009;

// The values are long long so that unsigned 32-bit colours and raster codes fit without a change
// of sign: 0xF00021 is recorded as 15728673.
std::vector<std::string> Numbers(std::initializer_list<long long> values) {
  std::vector<std::string> out;
  out.reserve(values.size());
  for (long long v : values) out.push_back(fmt::format("{}", v));
  return out;
}

// The list is flat, x before y, so three points give six strings and an empty polygon gives none.
std::vector<std::string> PointList(const std::vector<Point>& points) {
  std::vector<std::string> out;
  out.reserve(points.size() * 2);
  for (const Point& p : points) {
    out.push_back(fmt::format("{}", p.x));
    out.push_back(fmt::format("{}", p.y));
  }
  return out;
}

// The metafile that a pen or brush drawing writes into: raster modes other than copying act on pixels already
// there, which a picture does not hold, and are not written.
EmfWriter* MetafileFor(const DeviceContext::Impl& impl) {
  return impl.state.rasterMode == RasterMode::CopyPen ? impl.Metafile() : nullptr;
}

// The order and number of the points are kept, as the writer joins them in sequence.
std::vector<Point> DevicePoints(const DeviceContext::Impl& impl, const std::vector<Point>& points) {
  std::vector<Point> device;
  device.reserve(points.size());
  for (const Point& p : points) device.push_back(impl.ToDevice(p));
  return device;
}

// Callers may give the corners in reverse order, and a mirrored context swaps left and right. The
// emptiness tests, widths and pixel loops below need sorted edges: {10, 5, 2, 9} becomes {2, 5,
// 10, 9}.
Rect Normalised(const Rect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

DashWalker::Kind DashOf(PenStyle style) {
  switch (style) {
    case PenStyle::Dash:
      return DashWalker::Kind::Dash;
    case PenStyle::Dot:
      return DashWalker::Kind::Dot;
    case PenStyle::DashDot:
      return DashWalker::Kind::DashDot;
    case PenStyle::DashDotDot:
      return DashWalker::Kind::DashDotDot;
    // Styles without a dash pattern, the null and inside-frame pens among them, count as solid;
    // PenShape tests for those two separately.
    default:
      return DashWalker::Kind::Solid;
  }
}

// The pen as it draws: its width in pixels (0 draws one; dashed pens are one pixel wide) and its dash.
struct PenShape {
  bool visible = true;
  int width = 1;
  bool insideFrame = false;
  DashWalker::Kind dash = DashWalker::Kind::Solid;

  explicit PenShape(const Pen& pen)
      : visible(pen.style != PenStyle::Null),
        width(std::max(pen.width, 1)),
        insideFrame(pen.style == PenStyle::InsideFrame),
        dash(DashOf(pen.style)) {
    if (dash != DashWalker::Kind::Solid) width = 1;
  }
  // The box a framed shape covers: a centred wide pen reaches half its width beyond the bounding rectangle's
  // outermost pixels; an inside-frame pen stays within it.
  Rect Outer(const Rect& box) const {
    if (insideFrame || width <= 1) return box;
    // The two sides add up to width - 1, and an even width puts its odd pixel to the right and
    // below. A width of 4 gives 1 before and 2 after, a width of 5 gives 2 and 2.
    const int before = (width - 1) / 2, after = width / 2;
    return {box.left - before, box.top - before, box.right + after, box.bottom + after};
  }
};

bool Opaque(const DeviceContext::Impl& impl) {
  return impl.state.backgroundMode == BackgroundMode::Opaque;
}

// A filled, framed shape: fill(mask, box, role) rasterises it; the frame is its edge, `width` pixels deep.
template <class Fill>
void DrawFramedShape(DeviceContext::Impl& impl, const Rect& logical, Fill&& fill, bool fillInterior = true) {
  if (!impl.Draws()) return;
  const PenShape pen(impl.state.pen);
  const bool brush = fillInterior && impl.state.brush.style != BrushStyle::Null;
  // With neither a frame nor an interior to draw, no mask is built.
  if (!pen.visible && !brush) return;
  const Rect box = Normalised(impl.ToDevice(logical));
  if (!pen.visible) {
    // With the null pen the shape covers one pixel less to the right and below.
    const Rect inner{box.left, box.top, box.right - 1, box.bottom - 1};
    ShapeMask mask(ShapeWindow(impl, inner, 1));
    fill(mask, inner, ShapeMask::kBrush);
    PaintShapeMask(impl, mask);
    return;
  }
  const Rect outer = pen.Outer(box);
  ShapeMask mask(ShapeWindow(impl, outer, pen.width + 2));
  // The whole outer shape is filled first, because the frame is found as the edge of this fill.
  // MarkEdge then gives those pixels the pen role, so each pixel of the mask belongs to the frame
  // or to the interior and is not painted twice.
  fill(mask, outer, ShapeMask::kBrush);
  mask.MarkEdge(ShapeMask::kBrush, pen.width, ShapeMask::kPen);
  if (pen.dash != DashWalker::Kind::Solid) {
    // Dashing works on pixels that already have the pen role, so it has to follow MarkEdge. The
    // centre is halved as a double to keep half-pixel centres: edges 0 and 9 give 4.5.
    mask.DashAroundCentre(ShapeMask::kPen, (outer.left + outer.right) / 2.0, (outer.top + outer.bottom) / 2.0,
                          DashWalker(pen.dash), Opaque(impl));
  }
  if (!brush) {
    // Without a brush the interior was needed only to find the edge. It is cleared now, or
    // PaintShapeMask would be given brush pixels to paint.
    for (const Rect& r : mask.Runs(ShapeMask::kBrush)) mask.FillRect(r, ShapeMask::kNone);
  }
  PaintShapeMask(impl, mask);
}

// Lines through device points, each omitting its last pixel, with the current pen.
void DrawDeviceLines(DeviceContext::Impl& impl, const std::vector<Point>& points, ShapeMask* into = nullptr) {
  // One point makes no segment, and the bounds below read points[0], so short lists have to leave
  // here.
  if (points.size() < 2) return;
  const PenShape pen(impl.state.pen);
  if (!pen.visible) return;
  Rect bounds{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
  // Rectangles exclude their right and bottom edges, so each point counts as a box one pixel wide
  // and high. Otherwise a horizontal or vertical line would have empty bounds.
  for (const Point& p : points) bounds = bounds.Union(Rect{p.x, p.y, p.x + 1, p.y + 1});
  const int margin = pen.width + 2;
  // When the caller passes a mask, the local one is left with an empty window and is not used.
  ShapeMask own(into ? Rect{} : ShapeWindow(impl, bounds.Inflate(margin, margin), margin));
  ShapeMask& mask = into ? *into : own;
  DashWalker dash(pen.dash);
  // One walker serves all segments, so the dash pattern runs on from one to the next instead of
  // starting again at each corner.
  for (size_t i = 1; i < points.size(); ++i) mask.Line(points[i - 1], points[i], pen.width, dash, Opaque(impl));
  // A caller that passed its own mask paints it itself, after adding its other parts, so that
  // outline and interior go out in a single painting.
  if (!into) PaintShapeMask(impl, mask);
}

// A point on the ellipse inscribed in `box`, in the direction of `toward` from its centre.
Point EllipsePointToward(const Rect& box, Point toward) {
  const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
  const double dx = toward.x - cx, dy = toward.y - cy;
  // A direction from the centre to itself has no angle, and an ellipse without width or height
  // would mean dividing by zero. Both cases give the centre.
  if ((dx == 0 && dy == 0) || rx <= 0 || ry <= 0) return {static_cast<int>(cx), static_cast<int>(cy)};
  // The factor t shortens or lengthens the direction until (t*dx/rx)² + (t*dy/ry)² is 1, which
  // puts the point on the ellipse. With rx 10, dx 20 and dy 0, t is 0.5 and the offset from the
  // centre is 10.
  const double t = 1.0 / std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry));
  return {static_cast<int>(std::lround(cx + t * dx - 0.5)), static_cast<int>(std::lround(cy + t * dy - 0.5))};
}

// Arcs and pies share one way of drawing: fill the whole ellipse, turn its edge into the frame,
// then cut both down to the sector. An arc drops the interior, while a pie keeps it if there is a
// brush and adds the two radii.
void DrawArcOrPie(DeviceContext::Impl& impl, const Rect& bounds, Point start, Point end, bool pie) {
  if (!impl.Draws()) return;
  const PenShape pen(impl.state.pen);
  const bool brush = pie && impl.state.brush.style != BrushStyle::Null;
  if (!pen.visible && !brush) return;
  const Rect box = Normalised(impl.ToDevice(bounds));
  const Point s = impl.ToDevice(start), e = impl.ToDevice(end);
  // The null pen takes one pixel off the right and bottom, as in DrawFramedShape; otherwise the
  // box grows by the pen's reach.
  const Rect outer = pen.visible ? pen.Outer(box) : Rect{box.left, box.top, box.right - 1, box.bottom - 1};
  const double cx = (outer.left + outer.right) / 2.0, cy = (outer.top + outer.bottom) / 2.0;
  ShapeMask mask(ShapeWindow(impl, outer, pen.width + 2));
  mask.FillEllipse(outer, ShapeMask::kBrush);
  if (pen.visible) mask.MarkEdge(ShapeMask::kBrush, pen.width, ShapeMask::kPen);
  // The mirror turns directions round: the sweep stays counter-clockwise in logical space.
  const bool mirrored = impl.state.rightToLeft;
  const Point from = mirrored ? e : s, to = mirrored ? s : e;
  // The sector is cut after MarkEdge has run on the full ellipse. Cutting first would turn the
  // straight sides of the sector into edges of the fill, and they would be marked as frame.
  mask.KeepSector(ShapeMask::kPen, cx, cy, from, to);
  if (brush) {
    mask.KeepSector(ShapeMask::kBrush, cx, cy, from, to);
  } else {
    for (const Rect& r : mask.Runs(ShapeMask::kBrush)) mask.FillRect(r, ShapeMask::kNone);
  }
  if (pen.visible && pen.dash != DashWalker::Kind::Solid) {
    mask.DashAroundCentre(ShapeMask::kPen, cx, cy, DashWalker(pen.dash), Opaque(impl));
  }
  if (pie && pen.visible) {
    const Point centre{static_cast<int>(std::floor(cx)), static_cast<int>(std::floor(cy))};
    // The radii go into the mask after the sector cut, which could otherwise clip them, and after
    // the dashing round the centre, since DrawDeviceLines applies its own dash along them. They
    // form one line from rim to centre to rim.
    DrawDeviceLines(impl, {EllipsePointToward(outer, from), centre, EllipsePointToward(outer, to)}, &mask);
  }
  PaintShapeMask(impl, mask);
}

}  // namespace

Point DeviceContext::MoveTo(Point p) {
  impl_->Record("MoveTo", Numbers({p.x, p.y}));
  // The position is kept in logical coordinates and converted when a line is drawn. The caller
  // gets the previous position back and can restore it with a second call.
  return std::exchange(impl_->state.currentPosition, p);
}

Point DeviceContext::CurrentPosition() const {
  return impl_->state.currentPosition;
}

void DeviceContext::LineTo(Point p) {
  impl_->Record("LineTo", Numbers({p.x, p.y}));
  // The position moves before any early return, so it advances even when the pen is null or the
  // context does not draw.
  const Point from = std::exchange(impl_->state.currentPosition, p);
  // The metafile is written ahead of the Draws test, here and in the methods below, so a context
  // that only records still gets its records.
  if (EmfWriter* emf = MetafileFor(*impl_))
    emf->Line(impl_->MetafileState(), impl_->ToDevice(from), impl_->ToDevice(p));
  if (!impl_->Draws()) return;
  // The end pixel is left out, so a following LineTo starts on it and the joint is drawn once. In
  // an exclusive-or mode a joint drawn twice would vanish.
  DrawDeviceLines(*impl_, {impl_->ToDevice(from), impl_->ToDevice(p)});
}

// The current position is neither read nor moved here, unlike in LineTo.
void DeviceContext::Polyline(const std::vector<Point>& points) {
  impl_->Record("Polyline", PointList(points));
  if (EmfWriter* emf = MetafileFor(*impl_)) emf->Polyline(impl_->MetafileState(), DevicePoints(*impl_, points));
  if (!impl_->Draws()) return;
  std::vector<Point> device;
  device.reserve(points.size());
  for (const Point& p : points) device.push_back(impl_->ToDevice(p));
  DrawDeviceLines(*impl_, device);
}

// There are three ways through: a dashed frame is walked into a mask, a null pen fills one smaller
// rectangle, and a solid frame is filled as a region with the interior inside it.
void DeviceContext::Rectangle(const Rect& rect) {
  impl_->Record("Rectangle", Numbers({rect.left, rect.top, rect.right, rect.bottom}));
  if (EmfWriter* emf = MetafileFor(*impl_)) emf->Rectangle(impl_->MetafileState(), Normalised(impl_->ToDevice(rect)));
  const PenShape pen(impl_->state.pen);
  if (pen.visible && pen.dash != DashWalker::Kind::Solid && impl_->Draws()) {
    // A dashed frame walks the edge from the top-left corner clockwise, its pattern running on round corners.
    const Rect box = Normalised(impl_->ToDevice(rect));
    if (box.IsEmpty()) return;
    ShapeMask mask(ShapeWindow(*impl_, box, 3));
    // The interior is inset by one pixel on each side because the dashed frame takes the outermost
    // pixels. The gaps in the frame are therefore not filled with the brush.
    if (impl_->state.brush.style != BrushStyle::Null) mask.FillRect(box.Inflate(-1, -1), ShapeMask::kBrush);
    // These are the last column and row inside the box, whose right and bottom edges are excluded:
    // a box from 0 to 10 has its frame at 9.
    const int r = box.right - 1, b = box.bottom - 1;
    // Five points close the outline. Each side omits its last pixel and the next side begins with
    // it, so every corner is visited once.
    DrawDeviceLines(*impl_, {{box.left, box.top}, {r, box.top}, {r, b}, {box.left, b}, {box.left, box.top}}, &mask);
    // In a box one pixel wide or high the walk folds back on itself. The far end is set outright,
    // whatever the dash pattern gives there.
    if (box.Width() == 1 || box.Height() == 1) mask.Set(r, b, ShapeMask::kPen);
    PaintShapeMask(*impl_, mask);
    return;
  }
  if (!impl_->Draws()) return;
  // Solid frames are rectangles themselves: the frame and the interior are filled directly, each pixel once.
  const Rect box = Normalised(impl_->ToDevice(rect));
  const std::uint32_t rop = RopOfRasterMode(impl_->state.rasterMode);
  const Brush& brush = impl_->state.brush;
  if (!pen.visible) {
    // As in DrawFramedShape, a rectangle without a frame loses its last column and row.
    FillDeviceRects(*impl_, {Rect{box.left, box.top, box.right - 1, box.bottom - 1}}, brush, rop);
    return;
  }
  const Rect outer = pen.Outer(box);
  // The frame reaches inwards by the full pen width from its outer edge. An outer box from 0 to 10
  // with a 3-pixel pen leaves an interior from 3 to 7.
  const Rect inner = outer.Inflate(-pen.width, -pen.width);
  // Subtracting the interior gives frame pieces that do not overlap. Four separate bars would
  // cover the corners twice and go wrong under raster modes that depend on the destination.
  const Region frame = Region(outer).Subtract(Region(inner));
  FillDeviceRects(*impl_, frame.Rects(), Brush{BrushStyle::Solid, impl_->state.pen.colour}, rop);
  // A pen thick enough to meet itself leaves no interior, and the frame alone covers the shape.
  if (!inner.IsEmpty()) FillDeviceRects(*impl_, {inner}, brush, rop);
}

void DeviceContext::RoundRect(const Rect& rect, int ellipseWidth, int ellipseHeight) {
  impl_->Record("RoundRect", Numbers({rect.left, rect.top, rect.right, rect.bottom, ellipseWidth, ellipseHeight}));
  if (EmfWriter* emf = MetafileFor(*impl_)) {
    // Only the rectangle goes through ToDevice. The corner sizes are passed on unchanged, here and
    // to the mask below, so the two outputs agree.
    emf->RoundRect(impl_->MetafileState(), Normalised(impl_->ToDevice(rect)), ellipseWidth, ellipseHeight);
  }
  DrawFramedShape(*impl_, rect, [&](ShapeMask& mask, const Rect& box, std::uint8_t role) {
    mask.FillRoundRect(box, ellipseWidth, ellipseHeight, role);
  });
}

void DeviceContext::Ellipse(const Rect& rect) {
  impl_->Record("Ellipse", Numbers({rect.left, rect.top, rect.right, rect.bottom}));
  if (EmfWriter* emf = MetafileFor(*impl_)) emf->Ellipse(impl_->MetafileState(), Normalised(impl_->ToDevice(rect)));
  DrawFramedShape(*impl_, rect,
                  [](ShapeMask& mask, const Rect& box, std::uint8_t role) { mask.FillEllipse(box, role); });
}

void DeviceContext::Polygon(const std::vector<Point>& points, bool winding) {
  auto arguments = PointList(points);
  arguments.push_back(winding ? "winding" : "alternate");
  impl_->Record("Polygon", std::move(arguments));
  if (EmfWriter* emf = MetafileFor(*impl_)) emf->Polygon(impl_->MetafileState(), DevicePoints(*impl_, points), winding);
  if (!impl_->Draws() || points.size() < 2) return;
  std::vector<Point> device;
  device.reserve(points.size() + 1);
  Rect bounds;
  for (const Point& p : points) {
    device.push_back(impl_->ToDevice(p));
    bounds = bounds.Union(Rect{device.back().x, device.back().y, device.back().x + 1, device.back().y + 1});
  }
  const PenShape pen(impl_->state.pen);
  const int margin = pen.width + 2;
  ShapeMask mask(ShapeWindow(*impl_, bounds.Inflate(margin, margin), margin));
  // The interior goes in before the outline, so pixels shared by both end up with the pen.
  if (impl_->state.brush.style != BrushStyle::Null) mask.FillPolygon(device, winding, ShapeMask::kBrush);
  // The first point is repeated to close the outline, and only after FillPolygon has taken the
  // open list. The extra place was reserved above.
  device.push_back(device.front());
  DrawDeviceLines(*impl_, device, &mask);
  PaintShapeMask(*impl_, mask);
}

void DeviceContext::Arc(const Rect& bounds, Point start, Point end) {
  impl_->Record("Arc", Numbers({bounds.left, bounds.top, bounds.right, bounds.bottom, start.x, start.y, end.x, end.y}));
  if (EmfWriter* emf = MetafileFor(*impl_)) {
    // The sweep runs counter-clockwise on the device; a mirror turns it round.
    const bool mirrored = impl_->state.rightToLeft;
    const Point s = impl_->ToDevice(mirrored ? end : start), e = impl_->ToDevice(mirrored ? start : end);
    emf->Arc(impl_->MetafileState(), Normalised(impl_->ToDevice(bounds)), s, e);
  }
  DrawArcOrPie(*impl_, bounds, start, end, false);
}

void DeviceContext::Pie(const Rect& bounds, Point start, Point end) {
  impl_->Record("Pie", Numbers({bounds.left, bounds.top, bounds.right, bounds.bottom, start.x, start.y, end.x, end.y}));
  if (EmfWriter* emf = MetafileFor(*impl_)) {
    // The end points are swapped under a mirror for the same reason as in Arc.
    const bool mirrored = impl_->state.rightToLeft;
    const Point s = impl_->ToDevice(mirrored ? end : start), e = impl_->ToDevice(mirrored ? start : end);
    emf->Pie(impl_->MetafileState(), Normalised(impl_->ToDevice(bounds)), s, e);
  }
  DrawArcOrPie(*impl_, bounds, start, end, true);
}

void DeviceContext::FillRect(const Rect& rect, const Brush& brush) {
  impl_->Record("FillRect", Numbers({rect.left, rect.top, rect.right, rect.bottom, static_cast<int>(brush.style),
                                     static_cast<long long>(brush.colour)}));
  // This asks for the metafile directly instead of through MetafileFor: the fill copies its brush
  // whatever the raster mode, so the mode must not hold the record back. The same goes for the
  // other brush fills below.
  if (EmfWriter* emf = impl_->Metafile()) {
    emf->FillRects(impl_->MetafileState(), {Normalised(impl_->ToDevice(rect))}, brush);
  }
  if (!impl_->Draws()) return;
  FillDeviceRects(*impl_, {Normalised(impl_->ToDevice(rect))}, brush, kPatternCopy);
}

void DeviceContext::FillSolidRect(const Rect& rect, Colour colour) {
  impl_->Record("FillSolidRect",
                Numbers({rect.left, rect.top, rect.right, rect.bottom, static_cast<long long>(colour)}));
  // kNoColour means there is nothing to fill. The call is still recorded, but it reaches neither
  // the metafile nor the surface.
  if (EmfWriter* emf = impl_->Metafile(); emf && colour != kNoColour) {
    emf->FillRects(impl_->MetafileState(), {Normalised(impl_->ToDevice(rect))}, Brush{BrushStyle::Solid, colour});
  }
  if (!impl_->Draws() || colour == kNoColour) return;
  FillDeviceRects(*impl_, {Normalised(impl_->ToDevice(rect))}, Brush{BrushStyle::Solid, colour}, kPatternCopy);
}

void DeviceContext::FrameRect(const Rect& rect, const Brush& brush) {
  impl_->Record("FrameRect", Numbers({rect.left, rect.top, rect.right, rect.bottom, static_cast<int>(brush.style),
                                      static_cast<long long>(brush.colour)}));
  if (EmfWriter* emf = impl_->Metafile()) {
    const Rect box = Normalised(impl_->ToDevice(rect));
    if (!box.IsEmpty()) {
      emf->FillRects(impl_->MetafileState(), Region(box).Subtract(Region(box.Inflate(-1, -1))).Rects(), brush);
    }
  }
  if (!impl_->Draws()) return;
  const Rect box = Normalised(impl_->ToDevice(rect));
  if (box.IsEmpty()) return;
  // The frame is one pixel deep, and neither the current pen nor the raster mode plays a part. A
  // box of 10 by 6 less its 8 by 4 interior leaves 60 - 32 = 28 pixels.
  const Region frame = Region(box).Subtract(Region(box.Inflate(-1, -1)));
  FillDeviceRects(*impl_, frame.Rects(), brush, kPatternCopy);
}

void DeviceContext::InvertRect(const Rect& rect) {
  impl_->Record("InvertRect", Numbers({rect.left, rect.top, rect.right, rect.bottom}));
  if (!impl_->Draws()) return;
  // Inverting depends on the pixels already there, so nothing is written to a metafile. The
  // operation takes no colour from the brush, and a default one fills the argument.
  FillDeviceRects(*impl_, {Normalised(impl_->ToDevice(rect))}, Brush{}, kDestinationInvert);
}

void DeviceContext::DrawFocusRect(const Rect& rect) {
  impl_->Record("DrawFocusRect", Numbers({rect.left, rect.top, rect.right, rect.bottom}));
  if (!impl_->Draws()) return;
  const Rect box = Normalised(impl_->ToDevice(rect));
  if (box.IsEmpty()) return;
  // Every other pixel of the one-pixel frame, inverted: drawing it again removes it.
  ShapeMask mask(ShapeWindow(*impl_, box, 1));
  const Region frame = Region(box).Subtract(Region(box.Inflate(-1, -1)));
  for (const Rect& edge : frame.Rects()) {
    for (int y = edge.top; y < edge.bottom; ++y) {
      for (int x = edge.left; x < edge.right; ++x) {
        // The pattern follows the device coordinates and not the corner of the box, so the same
        // rectangle picks the same pixels each time. Pixels outside the mask's window are skipped.
        if (((x + y) & 1) == 0 && mask.Window().Contains({x, y})) mask.Set(x, y, ShapeMask::kPen);
      }
    }
  }
  // PaintShapeMask takes its pen and raster mode from the context's state, so both are replaced
  // for this one call and the whole state is put back afterwards.
  const DeviceContextState saved = impl_->state;
  // Exclusive-or with white flips all 24 colour bits: 0x123456 becomes 0xEDCBA9, and a second pass
  // turns it back.
  impl_->state.pen = Pen{PenStyle::Solid, 1, 0xFFFFFF};
  impl_->state.rasterMode = RasterMode::Xor;
  PaintShapeMask(*impl_, mask);
  impl_->state = saved;
}

void DeviceContext::FillRegion(const Region& region, const Brush& brush) {
  impl_->Record("FillRegion", Numbers({static_cast<long long>(region.Rects().size()), static_cast<int>(brush.style),
                                       static_cast<long long>(brush.colour)}));
  if (EmfWriter* emf = impl_->Metafile()) {
    std::vector<Rect> rects;
    for (const Rect& r : region.Rects()) rects.push_back(Normalised(impl_->ToDevice(r)));
    emf->FillRects(impl_->MetafileState(), rects, brush);
  }
  if (!impl_->Draws()) return;
  std::vector<Rect> rects;
  // The region is held in logical coordinates, so its rectangles are converted one at a time.
  for (const Rect& r : region.Rects()) rects.push_back(impl_->ToDevice(r));
  FillDeviceRects(*impl_, rects, brush, kPatternCopy);
}

void DeviceContext::FrameRegion(const Region& region, const Brush& brush, int width, int height) {
  impl_->Record("FrameRegion", Numbers({static_cast<long long>(region.Rects().size()), width, height}));
  // Either output is reason enough to go on, as both use the frame computed below. A width or
  // height of zero or less frames nothing.
  if ((!impl_->Draws() && !impl_->Metafile()) || width <= 0 || height <= 0) return;
  std::vector<Rect> rects;
  for (const Rect& r : region.Rects()) rects.push_back(Normalised(impl_->ToDevice(r)));
  // The region is rebuilt in device coordinates before it is shifted, so width and height count
  // device pixels.
  const Region device = Region::FromRects(rects);
  // The frame is the region less the pixels that lie at least width (height) pixels inside it each way.
  const Region inner = device.Intersect(device.Offset(width, 0))
                           .Intersect(device.Offset(-width, 0))
                           .Intersect(device.Offset(0, height))
                           .Intersect(device.Offset(0, -height));
  if (EmfWriter* emf = impl_->Metafile()) emf->FillRects(impl_->MetafileState(), device.Subtract(inner).Rects(), brush);
  if (!impl_->Draws()) return;
  FillDeviceRects(*impl_, device.Subtract(inner).Rects(), brush, kPatternCopy);
}

void DeviceContext::InvertRegion(const Region& region) {
  // As with InvertRect, nothing goes to the metafile.
  impl_->Record("InvertRegion", Numbers({static_cast<long long>(region.Rects().size())}));
  if (!impl_->Draws()) return;
  std::vector<Rect> rects;
  for (const Rect& r : region.Rects()) rects.push_back(impl_->ToDevice(r));
  FillDeviceRects(*impl_, rects, Brush{}, kDestinationInvert);
}

void DeviceContext::PatBlt(const Rect& rect, std::uint32_t rop) {
  impl_->Record("PatBlt", Numbers({rect.left, rect.top, rect.right, rect.bottom, static_cast<long long>(rop)}));
  // The metafile takes filled rectangles without a raster code, so only the plain copy of the
  // current brush can be written; other codes reach the surface alone.
  if (EmfWriter* emf = impl_->Metafile(); emf && rop == kPatternCopy) {
    emf->FillRects(impl_->MetafileState(), {Normalised(impl_->ToDevice(rect))}, impl_->state.brush);
  }
  if (!impl_->Draws()) return;
  FillDeviceRects(*impl_, {Normalised(impl_->ToDevice(rect))}, impl_->state.brush, rop);
}

void DeviceContext::SetPixel(Point p, Colour colour) {
  impl_->Record("SetPixel", Numbers({p.x, p.y, static_cast<long long>(colour)}));
  if (EmfWriter* emf = impl_->Metafile(); emf && colour != kNoColour) {
    const Point d = impl_->ToDevice(p);
    // A single pixel is written as a filled box of one by one, through the same path as FillRect.
    emf->FillRects(impl_->MetafileState(), {Rect{d.x, d.y, d.x + 1, d.y + 1}}, Brush{BrushStyle::Solid, colour});
  }
  if (!impl_->Draws() || colour == kNoColour) return;
  const Point d = impl_->ToDevice(p);
  FillDeviceRects(*impl_, {Rect{d.x, d.y, d.x + 1, d.y + 1}}, Brush{BrushStyle::Solid, colour}, kPatternCopy);
}

Colour DeviceContext::GetPixel(Point p) const {
  // PixelSurface is called on a non-const Impl, though reading a pixel is a const operation for
  // callers.
  auto& impl = const_cast<Impl&>(*impl_);
  cairo_surface_t* surface = impl.PixelSurface();
  if (!surface) return kNoColour;
  const Point d = impl.ToDevice(p);
  const PixelRows rows = PixelRows::Of(surface);
  // The surface and the context may differ in size, so a pixel has to lie within the smaller of
  // the two each way. Anything outside gives kNoColour, like a missing surface.
  if (d.x < 0 || d.y < 0 || d.x >= std::min(rows.width, impl.size.cx) || d.y >= std::min(rows.height, impl.size.cy)) {
    return kNoColour;
  }
  // The mask drops the bits above the colour, so that they do not end up in the returned value.
  return FromPixel(rows.Row(d.y)[d.x] & kRgbMask);
}

}  // namespace rp::platform
