#pragma once
// The painter elements of the renderers, the axis painter and the legend: each remembers the geometry and the
// colour part of one drawn part of the graph and turns it into shapes when drawn (shapes.h).
//
// Every element is made in a painter context with the tag of what it draws:
//
//   const BGRElementTag tag{point, 2, 2, series, j, false, key};
//   context.Make<BGRBarElement>(tag, x, y, w, h, depth, 0, objects3D);
//
// `which` picks the colour part (0 foreground, 1 background, 2 shade); `attrs` is a group the element owns, null
// for the model object's. Points are copied. Coordinates are device units of the layout; three-dimensional
// elements take world coordinates, projected by the context.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/graph/display_attributes.h"
#include "engine/graph/shapes.h"

namespace rp {

class BGRValue;

using BGRAttrs = std::unique_ptr<BGRDisplayAttributes>;

// An element that reports a series and a data index to hit tests, and may own its attribute group.
class BGRPaintedElement : public BGRElement {
 public:
  BGRPaintedElement(BGRPainterContext& context, const BGRElementTag& tag, BGRAttrs attrs = nullptr)
      : BGRElement(context, tag), attrs(std::move(attrs)) {}

  // The group that shapes draw with: the element's, or null for the model object's.
  const BGRDisplayAttributes* Attrs() const { return attrs.get(); }

  BGRAttrs attrs;

 protected:
  // Draw's frame: frees the old shapes, makes the new ones with `make` and paints them when asked. Answers 0.
  template <class Make>
  int Redraw(bool paintNow, Make&& make) {
    bgrFreeElementShapes(*this);
    make();
    if (paintNow) bgrPaintElementShapes(*this);
    return 0;
  }
  BGRShapeStyle Style(BGRWhichPart which) const { return StyleOf(which, attrs.get()); }
};

class BGRMarkerElement final : public BGRPaintedElement {
 public:
  BGRMarkerElement(BGRPainterContext& context, const BGRElementTag& tag, int x, int y, int width, int height,
                   BGRWhichPart which, std::int32_t symbol, BGRAttrs attrs = nullptr)
      : BGRPaintedElement(context, tag, std::move(attrs)),
        x(x),
        y(y),
        width(width),
        height(height),
        which(which),
        symbol(symbol) {}
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::Marker; }

  int x, y, width, height;
  BGRWhichPart which;
  std::int32_t symbol;
};

// A flat bar; with the 3D-objects flag a top and a side face rise o = trunc(sqrt(d * d / 2)) / 2 up and right.
class BGRBarElement final : public BGRPaintedElement {
 public:
  BGRBarElement(BGRPainterContext& context, const BGRElementTag& tag, int x, int y, int width, int height, int boxDepth,
                BGRWhichPart which, bool objects3D, BGRAttrs attrs = nullptr)
      : BGRPaintedElement(context, tag, std::move(attrs)),
        x(x),
        y(y),
        width(width),
        height(height),
        boxDepth(boxDepth < 1 ? width : boxDepth),
        which(which),
        objects3D(objects3D) {}
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::Bar; }

  int x, y, width, height, boxDepth;
  BGRWhichPart which;
  bool objects3D;
};

// A flat pie slice about (cx, cy), angles in radians.
class BGRPieSliceElement final : public BGRPaintedElement {
 public:
  BGRPieSliceElement(BGRPainterContext& context, const BGRElementTag& tag, int cx, int cy, int radius, double endAngle,
                     double startAngle, BGRAttrs attrs = nullptr)
      : BGRPaintedElement(context, tag, std::move(attrs)),
        cx(cx),
        cy(cy),
        radius(radius),
        endAngle(endAngle),
        startAngle(startAngle) {}
  // -1 without shapes when the arc has less than one point.
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::PieSlice; }
  // The polygon of the slice: the arc points, the centre and the first point again; empty below one arc point.
  BGRPoints Polygon() const;

  int cx, cy, radius;
  double endAngle, startAngle;
};

// A two-point line.
class BGRLineElement final : public BGRPaintedElement {
 public:
  BGRLineElement(BGRPainterContext& context, const BGRElementTag& tag, int x1, int y1, int x2, int y2,
                 std::int32_t lineStyle, BGRWhichPart which, BGRAttrs attrs = nullptr)
      : BGRPaintedElement(context, tag, std::move(attrs)),
        x1(x1),
        y1(y1),
        x2(x2),
        y2(y2),
        lineStyle(lineStyle),
        which(which) {}
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::Line; }

  int x1, y1, x2, y2;
  std::int32_t lineStyle;
  BGRWhichPart which;
};

// A filled area through points.
class BGRAreaElement final : public BGRPaintedElement {
 public:
  BGRAreaElement(BGRPainterContext& context, const BGRElementTag& tag, BGRPoints points, BGRWhichPart which,
                 BGRAttrs attrs = nullptr)
      : BGRPaintedElement(context, tag, std::move(attrs)), points(std::move(points)), which(which) {}
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::Area; }

  BGRPoints points;
  BGRWhichPart which;
};

// A legend key, or the legend box: a closed five-point rectangle.
class BGRLegendKeyElement final : public BGRPaintedElement {
 public:
  BGRLegendKeyElement(BGRPainterContext& context, const BGRElementTag& tag, int x, int y, int width, int height,
                      BGRWhichPart which, BGRAttrs attrs = nullptr)
      : BGRPaintedElement(context, tag, std::move(attrs)), x(x), y(y), width(width), height(height), which(which) {}
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::LegendKey; }

  int x, y, width, height;
  BGRWhichPart which;
};

// A polyline through points (the flat line renderer); its pen width follows the target's resolution.
class BGRPolylineElement final : public BGRPaintedElement {
 public:
  BGRPolylineElement(BGRPainterContext& context, const BGRElementTag& tag, BGRPoints points, std::int32_t lineStyle,
                     BGRWhichPart which, BGRAttrs attrs = nullptr)
      : BGRPaintedElement(context, tag, std::move(attrs)),
        points(std::move(points)),
        lineStyle(lineStyle),
        which(which) {}
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::Polyline; }

  BGRPoints points;
  std::int32_t lineStyle;
  BGRWhichPart which;
};

// The text of a value (owned): titles, axis labels, value labels. Without a box (width or height below 1) the text
// is drawn at (x, y) with its alignment and anchoring (none given: the text's own). With a box at (x, y) (a
// title's area) it is placed inside the box by them and its lines are cut to the box. Its hook lets the
// text shape lay out its text before the paint.
class BGRTextElement : public BGRPaintedElement {
 public:
  BGRTextElement(BGRPainterContext& context, const BGRElementTag& tag, std::unique_ptr<BGRValue> text, int textWidth,
                 int textHeight, std::optional<BGRAlignment> horizontal, std::optional<BGRAnchoring> vertical, int x,
                 int y, int width, int height);
  ~BGRTextElement() override;
  int Draw(bool paintNow) override;
  int Hook() override;
  BGRElementClass ClassCode() const override { return BGRElementClass::Text; }

  std::unique_ptr<BGRValue> text;
  int textWidth, textHeight;
  std::optional<BGRAlignment> horizontal;
  std::optional<BGRAnchoring> vertical;
  int x, y, width, height;
  // The clipping polygon handed to the text shape (bgrSetTextElementPolygon).
  BGRPoints polygon;
};

// The text of a value at a point of the three-dimensional scene (axis labels of a 3D graph): the anchor
// (ax, ay, az) moved by (dx, dy) after projection, cut to the box (x, y, width, height) at the anchor's depth, with
// the label's rotation (tenths of a degree) and base line.
class BGRLabelElement final : public BGRPaintedElement {
 public:
  BGRLabelElement(BGRPainterContext& context, const BGRElementTag& tag, std::unique_ptr<BGRValue> text, int textWidth,
                  int textHeight, std::optional<BGRAlignment> horizontal, std::optional<BGRAnchoring> vertical, int x,
                  int y, int width, int height, BGRPoint3 anchor, int dx, int dy, std::int32_t rotation = 0,
                  std::int32_t baseLine = 0);
  ~BGRLabelElement() override;
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::Label; }

  std::unique_ptr<BGRValue> text;
  int textWidth, textHeight;
  std::optional<BGRAlignment> horizontal;
  std::optional<BGRAnchoring> vertical;
  int x, y, width, height;
  BGRPoint3 anchor;
  int dx, dy;
  std::int32_t rotation, baseLine;
  BGRPoints polygon;
};

// Replaces the clipping polygon of a text or label element and hands it to its current text shape; fewer than one
// point clears it. 0; -1 for another element.
int bgrSetTextElementPolygon(BGRElement& element, const BGRPoints& points);

// A box of the three-dimensional scene: lower front edge at (x, y, z), rising `height`, `depth` deep; six faces in
// a compound.
class BGRBar3DElement final : public BGRPaintedElement {
 public:
  BGRBar3DElement(BGRPainterContext& context, const BGRElementTag& tag, int x, int y, int z, int width, int height,
                  int depth, BGRAttrs attrs = nullptr)
      : BGRPaintedElement(context, tag, std::move(attrs)),
        x(x),
        y(y),
        z(z),
        width(width),
        height(height),
        depth(depth) {}
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::Bar3D; }

  int x, y, z, width, height, depth;
};

// The outline of a quadrilateral of the scene (a wall's edges), closed.
class BGRQuadOutline3DElement final : public BGRPaintedElement {
 public:
  BGRQuadOutline3DElement(BGRPainterContext& context, const BGRElementTag& tag, const std::array<BGRPoint3, 4>& corners,
                          std::int32_t lineStyle, BGRWhichPart which, BGRAttrs attrs = nullptr)
      : BGRPaintedElement(context, tag, std::move(attrs)), corners(corners), lineStyle(lineStyle), which(which) {}
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::QuadOutline3D; }

  std::array<BGRPoint3, 4> corners;
  std::int32_t lineStyle;
  BGRWhichPart which;
};

// A filled quadrilateral of the scene (a wall).
class BGRQuad3DElement final : public BGRPaintedElement {
 public:
  BGRQuad3DElement(BGRPainterContext& context, const BGRElementTag& tag, const std::array<BGRPoint3, 4>& corners,
                   BGRWhichPart which, BGRAttrs attrs = nullptr)
      : BGRPaintedElement(context, tag, std::move(attrs)), corners(corners), which(which) {}
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::Quad3D; }

  std::array<BGRPoint3, 4> corners;
  BGRWhichPart which;
};

// A wedge of a three-dimensional pie about (cx, cy) from z to z + thickness; angles in radians.
class BGRPieSlice3DElement final : public BGRPaintedElement {
 public:
  BGRPieSlice3DElement(BGRPainterContext& context, const BGRElementTag& tag, int cx, int cy, int z, int thickness,
                       int radius, double startAngle, double endAngle, BGRAttrs attrs = nullptr)
      : BGRPaintedElement(context, tag, std::move(attrs)),
        cx(cx),
        cy(cy),
        z(z),
        thickness(thickness),
        radius(radius),
        startAngle(startAngle),
        endAngle(endAngle) {}
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::PieSlice3D; }

  int cx, cy, z, thickness, radius;
  double startAngle, endAngle;
  // The rim's colours: the attributes with the background set to the resolved shade, made again by every Draw.
  BGRAttrs working;
};

// A two-point line of the scene.
class BGRLine3DElement final : public BGRPaintedElement {
 public:
  BGRLine3DElement(BGRPainterContext& context, const BGRElementTag& tag, BGRPoint3 from, BGRPoint3 to,
                   std::int32_t lineStyle, BGRWhichPart which, BGRAttrs attrs = nullptr)
      : BGRPaintedElement(context, tag, std::move(attrs)), from(from), to(to), lineStyle(lineStyle), which(which) {}
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::Line3D; }

  BGRPoint3 from, to;
  std::int32_t lineStyle;
  BGRWhichPart which;
};

// A leader from a fixed device point (x, y) to a point of the scene.
class BGRLeader3DElement final : public BGRPaintedElement {
 public:
  BGRLeader3DElement(BGRPainterContext& context, const BGRElementTag& tag, int x, int y, BGRPoint3 to,
                     std::int32_t lineStyle, BGRWhichPart which, BGRAttrs attrs = nullptr)
      : BGRPaintedElement(context, tag, std::move(attrs)), x(x), y(y), to(to), lineStyle(lineStyle), which(which) {}
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::Leader3D; }

  int x, y;
  BGRPoint3 to;
  std::int32_t lineStyle;
  BGRWhichPart which;
};

// A ribbon from (x1, y1, z) to (x2, y2, z), `thickness` deep: shaded when it rises on the screen (y1 < y2).
class BGRRibbonElement final : public BGRPaintedElement {
 public:
  BGRRibbonElement(BGRPainterContext& context, const BGRElementTag& tag, int x1, int y1, int x2, int y2, int z,
                   int thickness, BGRAttrs attrs = nullptr)
      : BGRPaintedElement(context, tag, std::move(attrs)), x1(x1), y1(y1), x2(x2), y2(y2), z(z), thickness(thickness) {}
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::Ribbon; }

  int x1, y1, x2, y2, z, thickness;
};

// The profile of a three-dimensional area at depth z, `thickness` deep: a front face and a side facet per
// segment. The first point is appended again when it differs from the last.
class BGRAreaProfile3DElement final : public BGRPaintedElement {
 public:
  BGRAreaProfile3DElement(BGRPainterContext& context, const BGRElementTag& tag, int z, int thickness, BGRPoints points,
                          BGRAttrs attrs = nullptr);
  int Draw(bool paintNow) override;
  BGRElementClass ClassCode() const override { return BGRElementClass::AreaProfile3D; }

  int z, thickness;
  BGRPoints points;
};

}  // namespace rp
