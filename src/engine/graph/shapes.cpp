/*
 * Draws the pieces of a graph and tells which of them lies under a point. Some shapes hold device
 * points, others hold pointers to vertices that several shapes can share. The order of calls
 * matters: Transform projects the vertices, ComputeBounds then fills geometry_ from the projected
 * points, and Draw and HitTest come after both. Hit tests mostly reject by the box in geometry_
 * before they build a region, and a faceted shape reads the plane there to learn which way it
 * faces. Line and polygon drawing shares two helpers that prepare the target from the owner's
 * model, draw, and restore it.
 */
#include "engine/graph/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/graph/display_attributes.h"
#include "engine/graph/marker_symbols.h"
#include "engine/graph/painter_tools.h"
#include "engine/graph/text.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/value.h"
#include "engine/graph/value_text.h"
#include "platform/draw/region.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

// In device units. It widens the box in bgrLineHit and also limits the distance from the line, so
// both tests change together.
constexpr int kLineSlack = 2;
// Compared with the low byte of a line-style word, never with the whole word.
constexpr std::int32_t kStyleOwn = 88, kStyleInvalid = 99, kStyleNone = 5;

// Null for a shape without an owner. The line and polygon helpers then draw nothing, while a
// marker still draws.
const BGRAttrObject* ModelOf(const BGRShape& shape) {
  return shape.Owner() != nullptr ? shape.Owner()->Model() : nullptr;
}

// A non-zero result of the preparation skips both the drawing and the restore, so save is only
// restored after a preparation that succeeded.
void DrawPolygon(const BGRShape& shape, const BGRPoints& points, platform::DeviceContext& reference,
                 platform::DeviceContext& target, BGRDCSaveRecord& save) {
  const BGRAttrObject* model = ModelOf(shape);
  if (model == nullptr || points.empty()) return;
  if (bgrPrepareShapeDC(*model, reference, target, save, shape.Which(), shape.Style().attrs) != 0) return;
  target.Polygon(points, true);
  bgrRestoreShapeDC(target, save);
}

// One point has no segment, so it leaves before the target is touched.
void DrawLine(const BGRShape& shape, const BGRPoints& points, std::int32_t lineStyle,
              platform::DeviceContext& reference, platform::DeviceContext& target, BGRDCSaveRecord& save) {
  const BGRAttrObject* model = ModelOf(shape);
  if (model == nullptr || points.size() < 2) return;
  if (bgrPrepareLineDC(*model, reference, target, save, shape.Which(), lineStyle, shape.Style().attrs) != 0) return;
  target.Polyline(points);
  bgrRestoreLineDC(target, save);
}

// The line-style word with its width scaled from the screen's resolution to the target's, so that lines keep their
// size on paper. Styles that name no pen of their own keep the word.
std::int32_t ScaledLineStyle(std::int32_t word, const platform::DeviceContext& target) {
  const std::int32_t style = word & 0xFF;
  if (style == kStyleOwn || style == kStyleInvalid || style == kStyleNone) return word;
  // The width is bits 8 to 15, read as a signed byte: the cast to 16 bits lets the shift carry the
  // sign, so 0xFF03 gives -1.
  const int width = static_cast<std::int16_t>(word & 0xFFFF) >> 8;
  const int scaled = static_cast<int>(static_cast<double>(width) * target.DpiY() / platform::kScreenDpi);
  // Writes the width over bits 8 to 23 and keeps the lowest and the highest byte. With a screen of
  // 96 dpi and a target of 600, the word 0x0203 has width 2, scaled to 12.5 and cut to 12, which
  // gives 0x0C03.
  return (word & ~0xFFFF00) | ((scaled & 0xFFFF) << 8);
}

// Walks the open chain: the last point is not joined to the first, and fewer than two points are
// never hit.
bool HitsSegments(const BGRPoints& points, platform::Point p) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (bgrLineHit(p.x, p.y, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y)) return true;
  }
  return false;
}

void ProjectAll(const BGRVertexList& vertices, const BGRProjection* projection) {
  for (BGRVertex* vertex : vertices) vertex->Project(projection);
}

std::int32_t Z(const BGRVertex& vertex) {
  return static_cast<std::int32_t>(std::lround(vertex.point.z));
}

// Compares positions, not pointers, so two separate vertices at one place count as the same
// corner. There is no tolerance: edges that are to join need exactly equal coordinates.
bool SameWorld(const BGRVertex* a, const BGRVertex* b) {
  return a->world.x == b->world.x && a->world.y == b->world.y && a->world.z == b->world.z;
}

// The text block at (x, y), placed as it is drawn, as a box record.
void TextBlockGeometry(BGRShapeGeometry& geometry, BGRValue* text, int x, int y, std::optional<BGRAlignment> horizontal,
                       std::optional<BGRAnchoring> vertical) {
  // Resetting first means that a null text or a failed measurement leaves an empty record, which
  // BGR3DTextShape::ComputeBounds checks for.
  geometry = BGRShapeGeometry{};
  if (text == nullptr) return;
  int left = 0, top = 0, width = 0, height = 0;
  if (bgrMeasureTextBlock(*text, x, y, horizontal, vertical, left, top, width, height) != 0) return;
  geometry.Add(left, top, -1);
  geometry.Add(left + width, top + height, -1);
  geometry.SetPlane(0, 0, width * height, left, top, -1);
}

// Narrows the target's clip to a polygon (of logical points) while it lives; the clip it had comes back.
class ClipToPolygon {
 public:
  // The old clip is fetched before the new one is selected, so the destructor can put it back,
  // also when there was none.
  ClipToPolygon(platform::DeviceContext& target, const BGRPoints& polygon)
      : target_(target), previous_(target.ClipRegion()) {
    // The same kind of region as in bgrPointInPolygon, so what is visible and what is hit agree.
    // Intersecting with the old clip keeps the polygon from uncovering anything that was already
    // cut off.
    const platform::Region region = platform::Region::Polygon(polygon, true);
    target.SelectClipRegion(previous_ ? previous_->Intersect(region) : region);
  }
  ~ClipToPolygon() { target_.SelectClipRegion(previous_); }
  ClipToPolygon(const ClipToPolygon&) = delete;
  ClipToPolygon& operator=(const ClipToPolygon&) = delete;

 private:
  platform::DeviceContext& target_;
  std::optional<platform::Region> previous_;
};

}  // namespace

// The box test comes first because the later distance is from the endless line: for a segment from
// (0, 0) to (10, 10), the point (50, 50) lies on that line but far beyond the end.
bool bgrLineHit(int px, int py, int x1, int y1, int x2, int y2) {
  if (px < std::min(x1, x2) - kLineSlack || px > std::max(x1, x2) + kLineSlack || py < std::min(y1, y2) - kLineSlack ||
      py > std::max(y1, y2) + kLineSlack) {
    return false;
  }
  if (x1 == x2) return true;
  // The distance from the line through the two points, whatever its slope: measured upright, a steep line would
  // leave a target narrower than a pixel.
  const double dx = x2 - x1, dy = y2 - y1;
  // The cross product is the distance times the segment's length, so comparing squares needs no
  // root. For (0, 0) to (10, 10) the limit is 4 * 200 = 800: the point (5, 7) gives 20, squared
  // 400, a hit; (5, 8) gives 30, squared 900, a miss.
  const double cross = dx * (py - y1) - dy * (px - x1);
  return cross * cross <= kLineSlack * kLineSlack * (dx * dx + dy * dy);
}

bool bgrPointInPolygon(const BGRPoints& points, platform::Point p) {
  if (points.size() < 3) return false;
  return platform::Region::Polygon(points, true).Contains(p);
}

// The signed area tells the direction of the outline. The square (0, 0), (10, 0), (10, 10), (0,
// 10) sums to -200 and gives -100; the same points in reverse order give 100.
void bgrFlatGeometry(BGRShapeGeometry& geometry, const BGRPoints& points) {
  geometry = BGRShapeGeometry{};
  if (points.empty()) return;
  std::int64_t area = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const platform::Point& here = points[i];
    // The remainder leads from the last point back to the first, which closes the outline without
    // a repeated point.
    const platform::Point& next = points[(i + 1) % points.size()];
    area += std::int64_t{next.y + here.y} * (next.x - here.x);
    geometry.Add(here.x, here.y, 0);
  }
  geometry.SetPlane(0, 0, static_cast<std::int32_t>(area / 2), points[0].x, points[0].y, 0);
}

// No edge is added from the last vertex back to the first. For the plane of a closed face the list
// must end with its first vertex, as the one from BGRFacetedShape::Outline does.
void bgrNewellGeometry(BGRShapeGeometry& geometry, const BGRVertexList& vertices) {
  geometry = BGRShapeGeometry{};
  if (vertices.empty()) return;
  std::int64_t a = 0, b = 0, c = 0;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const platform::Point here = vertices[i]->DevicePoint();
    const std::int64_t hz = Z(*vertices[i]);
    geometry.Add(here.x, here.y, static_cast<std::int32_t>(hz));
    // Leaves only after the last vertex has been added to the box; it has no following edge to add
    // to the plane.
    if (i + 1 == vertices.size()) break;
    const platform::Point next = vertices[i + 1]->DevicePoint();
    const std::int64_t nz = Z(*vertices[i + 1]);
    a += std::int64_t{next.y - here.y} * (hz + nz);
    b -= std::int64_t{next.x - here.x} * (hz + nz);
    c += std::int64_t{here.y + next.y} * (next.x - here.x);
  }
  const platform::Point first = vertices[0]->DevicePoint();
  geometry.SetPlane(static_cast<std::int32_t>(a / 2), static_cast<std::int32_t>(b / 2),
                    static_cast<std::int32_t>(c / 2), first.x, first.y, Z(*vertices[0]));
}

// Reads the points as last projected, so the vertices must have gone through Transform before.
BGRPoints bgrDevicePoints(const BGRVertexList& vertices) {
  BGRPoints points;
  points.reserve(vertices.size());
  for (const BGRVertex* vertex : vertices) points.push_back(vertex->DevicePoint());
  return points;
}

// Marker.

void BGRMarkerShape::ComputeBounds() {
  geometry_ = BGRShapeGeometry{};
  // Halves are cut to whole units, but the full size is added back: a width of 7 at x 10 spans 7
  // to 14.
  const int left = x - width / 2, top = y - height / 2;
  geometry_.Add(left, top, -1);
  geometry_.Add(left + width, top + height, -1);
  geometry_.SetPlane(0, 0, width * height, left, top, -1);
}

// The part picks the colour only when the style has attributes. Otherwise the model's foreground
// serves for every part, and without a model the colour stays 0.
void BGRMarkerShape::Draw(platform::DeviceContext& reference, platform::DeviceContext& target,
                          BGRDCSaveRecord& /*save*/) {
  std::uint32_t colour = 0;
  if (const BGRDisplayAttributes* attrs = style_.attrs) {
    const BGRColourRole role = Which() == 1   ? BGRColourRole::Background
                               : Which() == 2 ? BGRColourRole::Shade
                                              : BGRColourRole::Foreground;
    colour = attrs->Color(role);
  } else if (const BGRAttrObject* model = ModelOf(*this)) {
    colour = model->Color(BGRColourRole::Foreground);
  }
  bgrDrawMarkerSymbol(reference, target, symbol, x, y, width, height, colour);
}

// Polyline.

void BGRPolylineShape::ComputeBounds() {
  bgrFlatGeometry(geometry_, points);
}

void BGRPolylineShape::Draw(platform::DeviceContext& reference, platform::DeviceContext& target,
                            BGRDCSaveRecord& save) {
  // Scaled afresh at each draw while the stored word stays as it is, so drawing the same shape on
  // several targets does not add up the scaling.
  DrawLine(*this, points, ScaledLineStyle(lineStyle, target), reference, target, save);
}

bool BGRPolylineShape::HitTest(platform::Point p) const {
  // A line is hit near any of its segments, also where the closed polygon of its points would be empty or on the
  // other side of the line.
  return HitsSegments(points, p);
}

// Polygon.

void BGRPolygonShape::ComputeBounds() {
  bgrFlatGeometry(geometry_, points);
}

void BGRPolygonShape::Draw(platform::DeviceContext& reference, platform::DeviceContext& target, BGRDCSaveRecord& save) {
  DrawPolygon(*this, points, reference, target, save);
}

bool BGRPolygonShape::HitTest(platform::Point p) const {
  return geometry_.BoxContains(p.x, p.y) && bgrPointInPolygon(points, p);
}

// Text.

void BGRTextShape::ComputeBounds() {
  // The polygon goes before the box. Two points are enough for bounds here, while Draw and HitTest
  // use the polygon from three points on.
  if (polygon.size() >= 2) {
    bgrFlatGeometry(geometry_, polygon);
  } else if (boxWidth != -1 && boxHeight != -1) {
    geometry_ = BGRShapeGeometry{};
    geometry_.Add(boxLeft, boxTop, -1);
    geometry_.Add(boxLeft + boxWidth, boxTop + boxHeight, -1);
    geometry_.SetPlane(0, 0, boxWidth * boxHeight, boxLeft, boxTop, -1);
  } else {
    // Measured with the text's own font: the bounds are computed before the first draw.
    TextBlockGeometry(geometry_, text, x, y, horizontal, vertical);
  }
}

void BGRTextShape::Draw(platform::DeviceContext& reference, platform::DeviceContext& target,
                        BGRDCSaveRecord& /*save*/) {
  if (text == nullptr) return;
  if (polygon.size() >= 3) {
    // Must be a named object: a temporary would give the old clip back before the text is drawn.
    const ClipToPolygon clip(target, polygon);
    bgrDrawShapeText(*text, reference, target, x, y, horizontal, vertical, 0, 0, 0, 0);
    return;
  }
  bgrDrawShapeText(*text, reference, target, x, y, horizontal, vertical, boxLeft, boxTop, boxWidth, boxHeight);
}

// Passes the same position, alignment and box as the last call in Draw, so the two should be
// changed together. A missing text is no failure.
int BGRTextShape::Prepare(platform::DeviceContext& reference, platform::DeviceContext& target) {
  if (text == nullptr) return 0;
  bgrPrepareShapeText(*text, reference, target, x, y, horizontal, vertical, boxLeft, boxTop, boxWidth, boxHeight);
  return 0;
}

bool BGRTextShape::HitTest(platform::Point p) const {
  if (!geometry_.BoxContains(p.x, p.y)) return false;
  return polygon.size() < 3 || bgrPointInPolygon(polygon, p);
}

// The two text classes have no common base that holds the polygon, hence the two casts. The points
// are copied and the bounds are not renewed, so call this before ComputeBounds. An empty list
// takes the clipping away.
int bgrSetShapePolygon(BGRShape& shape, const BGRPoints& points) {
  if (auto* flat = dynamic_cast<BGRTextShape*>(&shape)) {
    flat->polygon = points;
    return 0;
  }
  if (auto* depth = dynamic_cast<BGR3DTextShape*>(&shape)) {
    depth->polygon = points;
    return 0;
  }
  return -1;
}

// Three-dimensional polyline and polygon.

void BGR3DPolylineShape::Transform(const BGRProjection* projection) {
  ProjectAll(vertices, projection);
}

void BGR3DPolylineShape::ComputeBounds() {
  bgrNewellGeometry(geometry_, vertices);
}

void BGR3DPolylineShape::Draw(platform::DeviceContext& reference, platform::DeviceContext& target,
                              BGRDCSaveRecord& save) {
  DrawLine(*this, bgrDevicePoints(vertices), lineStyle, reference, target, save);
}

bool BGR3DPolylineShape::HitTest(platform::Point p) const {
  const BGRPoints points = bgrDevicePoints(vertices);
  // Two points enclose no area, so they are tested as a line. Longer chains are hit anywhere
  // inside the polygon they form when closed, unlike the flat polyline, which is hit near its
  // segments.
  if (points.size() == 2) return bgrLineHit(p.x, p.y, points[0].x, points[0].y, points[1].x, points[1].y);
  return geometry_.BoxContains(p.x, p.y) && bgrPointInPolygon(points, p);
}

void BGR3DPolygonShape::Transform(const BGRProjection* projection) {
  ProjectAll(vertices, projection);
}

void BGR3DPolygonShape::ComputeBounds() {
  bgrNewellGeometry(geometry_, vertices);
}

void BGR3DPolygonShape::Draw(platform::DeviceContext& reference, platform::DeviceContext& target,
                             BGRDCSaveRecord& save) {
  DrawPolygon(*this, bgrDevicePoints(vertices), reference, target, save);
}

bool BGR3DPolygonShape::HitTest(platform::Point p) const {
  return geometry_.BoxContains(p.x, p.y) && bgrPointInPolygon(bgrDevicePoints(vertices), p);
}

// Compound.

void BGRCompoundShape::Transform(const BGRProjection* projection) {
  // Projects the shared edges only and does not call Transform on the members. A member whose
  // vertices are not among these edges has to be projected elsewhere before ComputeBounds asks for
  // its bounds.
  for (BGRVertexList& edge : edges) ProjectAll(edge, projection);
}

void BGRCompoundShape::ComputeBounds() {
  geometry_ = BGRShapeGeometry{};
  for (BGRShape* member : members) {
    member->ComputeBounds();
    const BGRShapeGeometry& g = member->Geometry();
    // An empty member has no real limits, and adding them would spoil the box.
    if (g.points == 0) continue;
    // The two Add calls below serve only to widen the box. The sums and the count are therefore
    // worked out before them and written back after, so members of 4 and 5 points give a count of
    // 9, not one that includes the corners.
    const std::int64_t sx = geometry_.sumX + g.sumX, sy = geometry_.sumY + g.sumY, sz = geometry_.sumZ + g.sumZ;
    const std::int32_t count = geometry_.points + g.points;
    geometry_.Add(g.minX, g.minY, g.minZ);
    geometry_.Add(g.maxX, g.maxY, g.maxZ);
    geometry_.sumX = sx, geometry_.sumY = sy, geometry_.sumZ = sz;
    geometry_.points = count;
  }
}

// Faceted.

void BGRFacetedShape::Transform(const BGRProjection* projection) {
  for (BGRVertexList& edge : edges) ProjectAll(edge, projection);
}

// Each edge leaves out the vertex where it meets the next one, which the next edge supplies. The
// edges AB, CB, CD, DA give A, B, C, D, and the first vertex is repeated at the end to close the
// outline.
BGRVertexList BGRFacetedShape::Outline() const {
  BGRVertexList outline;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const BGRVertexList& edge = edges[i];
    const BGRVertexList& next = edges[(i + 1) % edges.size()];
    if (edge.empty()) continue;
    // An edge whose front touches the next edge has to be walked backwards to end there; in the
    // example CB becomes BC. A single edge is its own next one, so it is walked backwards too. The
    // direction decides the sign of the plane, and with it whether the face is drawn.
    const bool reversed =
        !next.empty() && (SameWorld(edge.front(), next.front()) || SameWorld(edge.front(), next.back()));
    if (reversed) {
      for (std::size_t k = edge.size() - 1; k >= 1; --k) outline.push_back(edge[k]);
    } else {
      for (std::size_t k = 0; k + 1 < edge.size(); ++k) outline.push_back(edge[k]);
    }
  }
  if (!outline.empty()) outline.push_back(outline.front());
  return outline;
}

void BGRFacetedShape::ComputeBounds() {
  BGRShapeGeometry outline;
  bgrNewellGeometry(outline, Outline());
  // The box covers every vertex of the edges; the plane is the outline's.
  geometry_ = BGRShapeGeometry{};
  for (const BGRVertexList& edge : edges) {
    for (const BGRVertex* vertex : edge) {
      const platform::Point p = vertex->DevicePoint();
      geometry_.Add(p.x, p.y, Z(*vertex));
    }
  }
  geometry_.a = outline.a, geometry_.b = outline.b, geometry_.c = outline.c, geometry_.d = outline.d;
  geometry_.inverseNormalLength = outline.inverseNormalLength;
}

void BGRFacetedShape::Draw(platform::DeviceContext& reference, platform::DeviceContext& target, BGRDCSaveRecord& save) {
  // Relies on ComputeBounds having run since the last projection. An outline through (0, 0), (10,
  // 0), (10, 10), (0, 10) has c = -100 and is drawn; in reverse it has 100 and is skipped. A face
  // seen edge-on, with c = 0, still goes on to be drawn.
  if (geometry_.c > 0) return;  // turned away
  DrawPolygon(*this, bgrDevicePoints(Outline()), reference, target, save);
}

// The facing is not looked at here, so a face that is turned away answers like any other when
// asked.
bool BGRFacetedShape::HitTest(platform::Point p) const {
  return geometry_.BoxContains(p.x, p.y) && bgrPointInPolygon(bgrDevicePoints(Outline()), p);
}

// Segment.

void BGR3DSegmentShape::Transform(const BGRProjection* projection) {
  if (end != nullptr) end->Project(projection);
}

// The fixed end counts at depth 0 and the other at its projected depth. No plane is set.
void BGR3DSegmentShape::ComputeBounds() {
  geometry_ = BGRShapeGeometry{};
  geometry_.Add(x, y, 0);
  if (end != nullptr) {
    const platform::Point p = end->DevicePoint();
    geometry_.Add(p.x, p.y, Z(*end));
  }
}

void BGR3DSegmentShape::Draw(platform::DeviceContext& reference, platform::DeviceContext& target,
                             BGRDCSaveRecord& save) {
  if (end == nullptr) return;
  DrawLine(*this, {{x, y}, end->DevicePoint()}, lineStyle, reference, target, save);
}

bool BGR3DSegmentShape::HitTest(platform::Point p) const {
  if (end == nullptr) return false;
  const platform::Point e = end->DevicePoint();
  return bgrLineHit(p.x, p.y, x, y, e.x, e.y);
}

// Three-dimensional text.

void BGR3DTextShape::Transform(const BGRProjection* projection) {
  if (anchor != nullptr) anchor->Project(projection);
}

// Shifts the polygon without scaling or turning it. An anchor at world (100, 50) projected to
// (130, 45) moves each point by (30, -5), so (90, 40) becomes (120, 35).
BGRPoints BGR3DTextShape::MovedPolygon() const {
  BGRPoints moved = polygon;
  if (anchor == nullptr) return moved;
  const platform::Point projected = anchor->DevicePoint();
  const int mx = projected.x - static_cast<int>(std::lround(anchor->world.x));
  const int my = projected.y - static_cast<int>(std::lround(anchor->world.y));
  for (platform::Point& p : moved) p = {p.x + mx, p.y + my};
  return moved;
}

void BGR3DTextShape::ComputeBounds() {
  geometry_ = BGRShapeGeometry{};
  if (anchor == nullptr) return;
  const platform::Point at = anchor->DevicePoint();
  TextBlockGeometry(geometry_, text, at.x + dx, at.y + dy, horizontal, vertical);
  // The bounds are the part of the text's box inside the polygon's box, whereas flat text takes
  // the polygon's box alone. An empty record is left alone, as it has no limits to narrow.
  if (polygon.size() >= 2 && geometry_.points > 0) {
    BGRShapeGeometry box;
    bgrFlatGeometry(box, MovedPolygon());
    geometry_.minX = std::max(geometry_.minX, box.minX), geometry_.maxX = std::min(geometry_.maxX, box.maxX);
    geometry_.minY = std::max(geometry_.minY, box.minY), geometry_.maxY = std::min(geometry_.maxY, box.maxY);
  }
  // Sorted at the anchor's depth.
  geometry_.minZ = geometry_.maxZ = Z(*anchor);
}

void BGR3DTextShape::Draw(platform::DeviceContext& reference, platform::DeviceContext& target,
                          BGRDCSaveRecord& /*save*/) {
  if (anchor == nullptr || text == nullptr) return;
  const platform::Point at = anchor->DevicePoint();
  const int tx = at.x + dx, ty = at.y + dy;
  if (polygon.size() >= 3) {
    const ClipToPolygon clip(target, MovedPolygon());
    bgrDrawShapeText(*text, reference, target, tx, ty, horizontal, vertical, 0, 0, 0, 0);
    return;
  }
  // Only the corner of the box is projected, at the anchor's depth; its width and height stay as
  // given. Without a projection the corner is used as it stands. The shift by dx and dy is added
  // after projecting, so it is in device units.
  int bx = boxX, by = boxY;
  const BGRProjection* projection = owner_ != nullptr ? owner_->Context()->projection.get() : nullptr;
  if (projection != nullptr) {
    const BGRPoint3 corner = projection->Project({double(boxX), double(boxY), anchor->world.z});
    bx = static_cast<int>(std::lround(corner.x)), by = static_cast<int>(std::lround(corner.y));
  }
  bgrDrawShapeText(*text, reference, target, tx, ty, horizontal, vertical, bx + dx, by + dy, boxWidth, boxHeight);
}

bool BGR3DTextShape::HitTest(platform::Point p) const {
  if (!geometry_.BoxContains(p.x, p.y)) return false;
  return polygon.size() < 3 || bgrPointInPolygon(MovedPolygon(), p);
}

}  // namespace rp
