/*
 * Paints rectangles, rounded rectangles, ellipses and lines from the values in an object's record.
 * The factory at the end gives a line its own painter and lets one class serve the filled kinds.
 * Each painter evaluates its properties, leaves early when its area needs no paint, and changes
 * pen, brush and background inside a state scope. The line painter also moves its stored ends to
 * the window rectangle first.
 */
#include "engine/paint/objects/shape_painters.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/line_gob.h"
#include "engine/gobs/shape_gob.h"
#include "engine/paint/objects/glyph_canvas.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/paint/stored_colour.h"

namespace rp {

using platform::Rect;

// Shifts both ends of an axis by the same distance, which keeps the line's length and direction.
// With x1 = 30, x2 = 10 and a target of 100 the distance is 90, giving 120 and 100. A null target
// leaves that axis alone.
RPLineEnds rpSlideLineEnds(RPLineEnds e, const int* slidSmallerX, const int* slidSmallerY) {
  // Moves both ends so that the smaller one lands on `to`, in 64 bits; the ends stay window coordinates.
  const auto slide = [](int& a, int& b, int to) {
    // The distance is fixed before either end changes, because the smaller end is about to be
    // overwritten.
    const std::int64_t d = std::int64_t{to} - std::min(a, b);
    a = rpClampWindowCoordinate(a + d);
    b = rpClampWindowCoordinate(b + d);
  };
  if (slidSmallerX != nullptr) slide(e.x1, e.x2, *slidSmallerX);
  if (slidSmallerY != nullptr) slide(e.y1, e.y2, *slidSmallerY);
  return e;
}

namespace {

// The kind part of a painted object's record; nothing when the object has no record.
template <class Part>
Part* PaintedPart(RPGob& gob) {
  RPObjectRecord* record = gob.Record();
  return record != nullptr ? &record->KindPart<Part>() : nullptr;
}

// Fills and outlines the closed shapes. The fill has two sources: a background block painted by
// the service, or, when no block was painted, the device context's own background and brush.
class RPFilledShapePainter final : public IRPObjectPainter {
 public:
  explicit RPFilledShapePainter(ObjectKind kind) : kind_(kind) {}

  int Paint(RPPaintService& service, RPGob& gob) override {
    RPShapePart* part = PaintedPart<RPShapePart>(gob);
    if (part == nullptr) {
      return 0;
    }
    RPInstance& instance = service.Instance();
    RPPaintContext& context = service.Context();
    platform::DeviceContext& dc = *context.dc;
    const Rect rect = service.ObjectWindowRect(gob);
    // Nothing is drawn here, yet the answer is 1; 0 is kept for an object without a record.
    if (!rpPaintsOffscreen(instance) && !context.NeedsPaint(rect)) {
      return 1;
    }
    RPPainterStateScope keep(context);
    int cornerWidth = 0;
    int cornerHeight = 0;
    // The corner sizes are needed before the background block, which has to be rounded like the
    // outline drawn at the end.
    if (kind_ == ObjectKind::RoundRectangle) {
      cornerHeight = rpNumber(instance, part->ellipseHeight);
      cornerWidth = rpNumber(instance, part->ellipseWidth);
      service.SelectPen(part->pen, context, false);
    }
    const int hatch = rpNumber(instance, part->brush.hatch);
    const RPBackgroundValues background = service.EvaluateBackground(part->background);
    bool painted = false;
    if (hatch != kHatchNoBackground) {
      RPBackgroundPlacement placement;
      placement.shape = kind_ == ObjectKind::Ellipse          ? BackgroundShape::Ellipse
                        : kind_ == ObjectKind::RoundRectangle ? BackgroundShape::RoundRectangle
                                                              : BackgroundShape::Rectangle;
      placement.cornerWidth = cornerWidth;
      placement.cornerHeight = cornerHeight;
      painted = service.PaintBackgroundBlock(background, dc, rect, placement);
    }
    // The block already covers the shape, so the mode turns transparent to let it show through the
    // gaps of a hatched brush.
    if (painted) {
      dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
      service.SelectBrush(part->brush, context, false);
    } else {
      service.SetBackground(background, context, nullptr, {});
      // A transparent background colour cannot give a solid fill, so that case falls through to
      // the object's own brush.
      if (hatch == kHatchBackgroundColour && !rpIsTransparentColour(background.colour)) {
        dc.SelectBrush(platform::Brush{.colour = rpResolveColour(background.colour)});
      } else if (hatch == kHatchNoBackground) {
        // With a null brush the shape call draws the outline alone and keeps what lies beneath.
        dc.SelectBrush(platform::Brush{.style = platform::BrushStyle::Null});
      } else {
        service.SelectBrush(part->brush, context, false);
      }
    }
    if (kind_ != ObjectKind::RoundRectangle) {
      service.SelectPen(part->pen, context, false);
    }
    switch (kind_) {
      case ObjectKind::RoundRectangle:
        dc.RoundRect(rect, cornerWidth, cornerHeight);
        break;
      case ObjectKind::Ellipse:
        dc.Ellipse(rect);
        break;
      default:
        dc.Rectangle(rect);
        break;
    }
    return 1;
  }

 private:
  ObjectKind kind_;
};

class RPLinePainter final : public IRPObjectPainter {
 public:
  int Paint(RPPaintService& service, RPGob& gob) override {
    RPLinePart* part = PaintedPart<RPLinePart>(gob);
    if (part == nullptr) {
      return 0;
    }
    RPInstance& instance = service.Instance();
    RPPaintContext& context = service.Context();
    platform::DeviceContext& dc = *context.dc;
    // The slid geometry places the line's box; its ends keep their place inside it.
    const Rect box = service.ObjectWindowRect(gob);
    RPLineEnds ends{rpNumber(instance, part->x1), rpNumber(instance, part->y1), rpNumber(instance, part->x2),
                    rpNumber(instance, part->y2)};
    const int left = box.left;
    const int top = box.top;
    ends = rpSlideLineEnds(ends, &left, &top);
    // The ends may run in either direction, so they are sorted first. The extra pixel on each side
    // matters for a horizontal or vertical line, whose box would otherwise have no height or
    // width: from (10,20) to (50,20) it becomes 9,19 to 51,21.
    const Rect clip = Rect{std::min(ends.x1, ends.x2), std::min(ends.y1, ends.y2), std::max(ends.x1, ends.x2),
                           std::max(ends.y1, ends.y2)}
                          .Inflate(1, 1);
    if (!rpPaintsOffscreen(instance) && !context.NeedsPaint(clip)) {
      return 1;
    }
    RPPainterStateScope keep(context);
    service.SelectPen(part->pen, context, false);
    service.SetBackground(service.EvaluateBackground(part->background), context, &clip, {});
    dc.MoveTo({ends.x1, ends.y1});
    dc.LineTo({ends.x2, ends.y2});
    return 1;
  }
};

}  // namespace

// Every kind other than Line gets the filled painter, which draws a plain rectangle for kinds it
// doesn't single out.
std::unique_ptr<IRPObjectPainter> rpMakeShapePainter(ObjectKind kind) {
  if (kind == ObjectKind::Line) {
    return std::make_unique<RPLinePainter>();
  }
  return std::make_unique<RPFilledShapePainter>(kind);
}

}  // namespace rp
