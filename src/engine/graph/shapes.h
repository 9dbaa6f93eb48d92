#pragma once
// The shapes that painter elements make: what is drawn of a graph, and what answers its hit tests afterwards.
// Flat shapes live in device units of the layout; three-dimensional ones reference the context's vertices and use
// their projected points. Every shape is made through BGRElement::NewShape, so that its first constructor
// arguments are the owner element and its style.
//
// Filled shapes are outlined by a width-0 pen in the background colour (bgrPrepareShapeDC); lines take the pen of
// their line-style word (bgrPrepareLineDC). A hidden shape is listed and hit, never drawn.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/graph/painter_context.h"
#include "engine/graph/text.h"
#include "platform/draw/geometry.h"

namespace rp {

class BGRValue;

using BGRPoints = std::vector<platform::Point>;
using BGRVertexList = std::vector<BGRVertex*>;

// Whether (px, py) lies within 2 units of the segment: outside its box enlarged by 2 never; a vertical segment
// anywhere in that box; else when its distance from the line through the segment is at most 2.
bool bgrLineHit(int px, int py, int x1, int y1, int x2, int y2);
// Whether `p` lies inside the polygon of `points` filled with the winding rule.
bool bgrPointInPolygon(const BGRPoints& points, platform::Point p);

// Bounds and plane of a flat point set: its box at z 0, the plane (0, 0, A / 2) through the first point with A
// the trapezoid sum over the closed outline.
void bgrFlatGeometry(BGRShapeGeometry& geometry, const BGRPoints& points);
// Bounds of projected vertices and their plane by Newell's rule over the open chain, through the first vertex.
void bgrNewellGeometry(BGRShapeGeometry& geometry, const BGRVertexList& vertices);
// The projected points of vertices.
BGRPoints bgrDevicePoints(const BGRVertexList& vertices);

// The base of flat shapes: nothing to project, and a hit is the inclusive box test.
class BGRFlatShape : public BGRShape {
 public:
  using BGRShape::BGRShape;
  bool HitTest(platform::Point p) const override { return geometry_.BoxContains(p.x, p.y); }
};

// A marker symbol centred at (x, y) in a box of width x height, in the colour of the shape's part.
class BGRMarkerShape final : public BGRFlatShape {
 public:
  BGRMarkerShape(BGRElement* owner, const BGRShapeStyle& style, int x, int y, int width, int height,
                 std::int32_t symbol)
      : BGRFlatShape(owner, style), x(x), y(y), width(width), height(height), symbol(symbol) {}
  BGRShapeKind Kind() const override { return BGRShapeKind::Marker; }
  void ComputeBounds() override;
  void Draw(platform::DeviceContext& reference, platform::DeviceContext& target, BGRDCSaveRecord& save) override;

  int x, y, width, height;
  // The marker number of the data point (0 none).
  std::int32_t symbol;
};

// An open line through points with the pen of a line-style word; its width grows with the target's resolution.
class BGRPolylineShape final : public BGRFlatShape {
 public:
  BGRPolylineShape(BGRElement* owner, const BGRShapeStyle& style, std::int32_t lineStyle, BGRPoints points)
      : BGRFlatShape(owner, style), lineStyle(lineStyle), points(std::move(points)) {}
  BGRShapeKind Kind() const override { return BGRShapeKind::Polyline; }
  void ComputeBounds() override;
  void Draw(platform::DeviceContext& reference, platform::DeviceContext& target, BGRDCSaveRecord& save) override;
  // Within 2 of one of the segments.
  bool HitTest(platform::Point p) const override;

  std::int32_t lineStyle;
  BGRPoints points;
};

// A filled polygon.
class BGRPolygonShape final : public BGRFlatShape {
 public:
  BGRPolygonShape(BGRElement* owner, const BGRShapeStyle& style, BGRPoints points)
      : BGRFlatShape(owner, style), points(std::move(points)) {}
  BGRShapeKind Kind() const override { return BGRShapeKind::Polygon; }
  void ComputeBounds() override;
  void Draw(platform::DeviceContext& reference, platform::DeviceContext& target, BGRDCSaveRecord& save) override;
  bool HitTest(platform::Point p) const override;

  BGRPoints points;
};

// The text of a value at an anchor, with the alignment and anchoring of its element (none: the text's own), cut to
// a box when one is given (width -1: none), or clipped by a polygon.
class BGRTextShape final : public BGRFlatShape {
 public:
  BGRTextShape(BGRElement* owner, const BGRShapeStyle& style, BGRValue* text, int x, int y,
               std::optional<BGRAlignment> horizontal, std::optional<BGRAnchoring> vertical, int boxLeft, int boxTop,
               int boxWidth, int boxHeight)
      : BGRFlatShape(owner, style),
        text(text),
        x(x),
        y(y),
        horizontal(horizontal),
        vertical(vertical),
        boxLeft(boxLeft),
        boxTop(boxTop),
        boxWidth(boxWidth),
        boxHeight(boxHeight) {}
  BGRShapeKind Kind() const override { return BGRShapeKind::Text; }
  void ComputeBounds() override;
  void Draw(platform::DeviceContext& reference, platform::DeviceContext& target, BGRDCSaveRecord& save) override;
  int Prepare(platform::DeviceContext& reference, platform::DeviceContext& target) override;
  bool HitTest(platform::Point p) const override;

  BGRValue* text;  // the element's
  int x, y;
  std::optional<BGRAlignment> horizontal;
  std::optional<BGRAnchoring> vertical;
  int boxLeft, boxTop, boxWidth, boxHeight;
  BGRPoints polygon;
};

// Gives a text shape (flat or three-dimensional) its clipping polygon. 0; -1 for another shape.
int bgrSetShapePolygon(BGRShape& shape, const BGRPoints& points);

// The base of the shapes of the three-dimensional scene.
class BGRDepthShape : public BGRShape {
 public:
  using BGRShape::BGRShape;
  bool DepthSorted() const override { return true; }
};

// An open line through vertices; its pen width is the word's as it stands.
class BGR3DPolylineShape final : public BGRDepthShape {
 public:
  BGR3DPolylineShape(BGRElement* owner, const BGRShapeStyle& style, std::int32_t lineStyle, BGRVertexList vertices)
      : BGRDepthShape(owner, style), lineStyle(lineStyle), vertices(std::move(vertices)) {}
  BGRShapeKind Kind() const override { return BGRShapeKind::Polyline; }
  void Transform(const BGRProjection* projection) override;
  void ComputeBounds() override;
  void Draw(platform::DeviceContext& reference, platform::DeviceContext& target, BGRDCSaveRecord& save) override;
  bool HitTest(platform::Point p) const override;

  std::int32_t lineStyle;
  BGRVertexList vertices;
};

// A filled polygon through vertices.
class BGR3DPolygonShape final : public BGRDepthShape {
 public:
  BGR3DPolygonShape(BGRElement* owner, const BGRShapeStyle& style, BGRVertexList vertices)
      : BGRDepthShape(owner, style), vertices(std::move(vertices)) {}
  BGRShapeKind Kind() const override { return BGRShapeKind::Polygon; }
  void Transform(const BGRProjection* projection) override;
  void ComputeBounds() override;
  void Draw(platform::DeviceContext& reference, platform::DeviceContext& target, BGRDCSaveRecord& save) override;
  bool HitTest(platform::Point p) const override;

  BGRVertexList vertices;
};

// A group of member shapes over shared edges: draws nothing and is never hit; its bounds are the members'.
class BGRCompoundShape final : public BGRDepthShape {
 public:
  BGRCompoundShape(BGRElement* owner, const BGRShapeStyle& style) : BGRDepthShape(owner, style) {}
  BGRShapeKind Kind() const override { return BGRShapeKind::Compound; }
  void Transform(const BGRProjection* projection) override;
  void ComputeBounds() override;
  void Draw(platform::DeviceContext&, platform::DeviceContext&, BGRDCSaveRecord&) override {}

  std::vector<BGRShape*> members;
  std::vector<BGRVertexList> edges;
};

// A face bounded by edges (each a vertex list, walked in turn into one closed outline). Not drawn, and not listed,
// when it faces away from the viewer.
class BGRFacetedShape final : public BGRDepthShape {
 public:
  BGRFacetedShape(BGRElement* owner, const BGRShapeStyle& style, std::vector<BGRVertexList> edges = {})
      : BGRDepthShape(owner, style), edges(std::move(edges)) {}
  BGRShapeKind Kind() const override { return BGRShapeKind::Faceted; }
  void Transform(const BGRProjection* projection) override;
  void ComputeBounds() override;
  void Draw(platform::DeviceContext& reference, platform::DeviceContext& target, BGRDCSaveRecord& save) override;
  bool HitTest(platform::Point p) const override;

  // The closed outline: each edge after the first joins where the previous one ended. Its point count is the sum
  // of the edges' counts less the number of edges, plus 1.
  BGRVertexList Outline() const;

  std::vector<BGRVertexList> edges;
};

// A line from a fixed device point to a projected vertex (a leader of a three-dimensional pie label).
class BGR3DSegmentShape final : public BGRShape {
 public:
  BGR3DSegmentShape(BGRElement* owner, const BGRShapeStyle& style, int x, int y, std::int32_t lineStyle, BGRVertex* end)
      : BGRShape(owner, style), x(x), y(y), lineStyle(lineStyle), end(end) {}
  BGRShapeKind Kind() const override { return BGRShapeKind::Segment; }
  void Transform(const BGRProjection* projection) override;
  void ComputeBounds() override;
  void Draw(platform::DeviceContext& reference, platform::DeviceContext& target, BGRDCSaveRecord& save) override;
  bool HitTest(platform::Point p) const override;

  int x, y;
  std::int32_t lineStyle;
  BGRVertex* end;
};

// The text of a value at a projected anchor moved by (dx, dy), cut to a box whose top-left is the projection of
// (boxX, boxY, anchor z), or clipped by a polygon that moves with the anchor.
class BGR3DTextShape final : public BGRDepthShape {
 public:
  BGR3DTextShape(BGRElement* owner, const BGRShapeStyle& style, BGRVertex* anchor, int dx, int dy, BGRValue* text,
                 std::optional<BGRAlignment> horizontal, std::optional<BGRAnchoring> vertical, int boxX, int boxY,
                 int boxWidth, int boxHeight)
      : BGRDepthShape(owner, style),
        anchor(anchor),
        dx(dx),
        dy(dy),
        text(text),
        horizontal(horizontal),
        vertical(vertical),
        boxX(boxX),
        boxY(boxY),
        boxWidth(boxWidth),
        boxHeight(boxHeight) {}
  BGRShapeKind Kind() const override { return BGRShapeKind::Text; }
  void Transform(const BGRProjection* projection) override;
  void ComputeBounds() override;
  void Draw(platform::DeviceContext& reference, platform::DeviceContext& target, BGRDCSaveRecord& save) override;
  bool HitTest(platform::Point p) const override;

  // The clipping polygon moved by the anchor's projection less its world position.
  BGRPoints MovedPolygon() const;

  BGRVertex* anchor;
  int dx, dy;
  BGRValue* text;  // the element's
  std::optional<BGRAlignment> horizontal;
  std::optional<BGRAnchoring> vertical;
  int boxX, boxY, boxWidth, boxHeight;
  BGRPoints polygon;
};

}  // namespace rp
