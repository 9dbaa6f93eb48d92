/*
 * Turns a point of the last painted picture into an object code, and layout areas or codes into
 * outlines and names. Both element searches ask the painter first and fall back to bgrHitTestAxes,
 * which outlines each axis band through bgrAreaPolygon and tests the point against it. The
 * outlines combine the stored layout, the painter's projection and the painted label shapes, so
 * these must stem from the same paint. The Bar family exchanges the category and value axes, and
 * every mapping here has to agree on that.
 */
#include "engine/graph/hit_test.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graph/axis.h"
#include "engine/graph/chart_bridge.h"
#include "engine/graph/graph.h"
#include "engine/graph/painter_context.h"
#include "engine/graph/projection.h"
#include "engine/graph/series.h"
#include "engine/graph/shapes.h"
#include "platform/draw/region.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

namespace area = bgr_layout_area;
using platform::Point;

bool IsBarFamily(const BGRGraph& graph) {
  return graph.family == BGRFamily::Bar;
}

// The projection of the last paint; none for a flat graph, which keeps its points.
Point Projected(const BGRGraph& graph, double x, double y, double z) {
  // With no painter or no projection, z is dropped and x and y are only rounded to the nearest
  // pixel.
  const BGRProjection* projection = graph.painter ? graph.painter->projection.get() : nullptr;
  const BGRPoint3 p = projection ? projection->Project({x, y, z}) : BGRPoint3{x, y, z};
  return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

BGRAreaOutline Quad(Point a, Point b, Point c, Point d) {
  return {a, b, c, d, a};
}

Point Moved(Point p, int dx, int dy) {
  return {p.x + dx, p.y + dy};
}

// The object type of the label element whose shape outlines a label area of a three-dimensional graph.
std::int32_t LabelTypeOf(const BGRGraph& graph, int labelArea) {
  if (labelArea == area::kSeriesTitle) return bgr_object_type::kSeriesLabel;
  // An exclusive or: the horizontal title of a Column graph gives true != false, the category
  // label; that of a Bar graph gives true != true, the value label.
  const bool first = labelArea == area::kHorizontalTitle;
  return first != IsBarFamily(graph) ? bgr_object_type::kCategoryLabel : bgr_object_type::kValueLabel;
}

// Must match the condition under which bgrAdjust3DLayout moves the horizontal bands above the
// plot, or outlines start from the wrong edge. SeenFromRight pairs with its left and right
// exchange in the same way.
bool SeenFromBelow(const BGRGraph& graph) {
  return !bgrBackShiftsUp(graph) && graph.elevation < 0;
}

bool SeenFromRight(const BGRGraph& graph) {
  return !bgrBackShiftsRight(graph) && graph.rotation > 0;
}

bool InOutline(const BGRAreaOutline& outline, int x, int y) {
  return platform::Region::Polygon(std::vector<Point>(outline.begin(), outline.end()), true).Contains({x, y});
}

}  // namespace

// In a three-dimensional graph, label bands are anchored on the edge that touches the plot: that
// edge is projected and the opposite side set off from it by the band's unprojected size.
// `outline` is written only when the answer is 0.
int bgrAreaPolygon(const BGRGraph& graph, int a, int dx, int dy, BGRAreaOutline& outline) {
  if (a < 0 || a >= area::kCount) return -1;
  const BGRLayout& layout = graph.layout;
  const int x = layout.x[a], y = layout.y[a], cx = layout.cx[a], cy = layout.cy[a];
  const bool threeD = graph.is3D != 0;
  if (!threeD || a <= area::kBody) {
    outline = Quad({x, y}, {x + cx, y}, {x + cx, y + cy}, {x, y + cy});
  } else if (a == area::kHorizontalTitle || a == area::kVerticalTitle || a == area::kSeriesTitle) {
    if (!graph.painter) return -1;
    const std::int32_t type = LabelTypeOf(graph, a);
    const BGRShape* shape = nullptr;
    for (const BGRElement* element : graph.painter->Elements()) {
      // No break: the last matching element that has shapes wins, and its first shape gives the
      // box.
      if (element->ClickedType() == type && !element->Shapes().empty()) shape = element->Shapes().front();
    }
    if (shape == nullptr) return -1;
    const BGRShapeGeometry& g = shape->Geometry();
    outline = Quad({g.minX, g.minY}, {g.maxX, g.minY}, {g.maxX, g.maxY}, {g.minX, g.maxY});
  } else if (a == area::kHorizontalLabels) {
    if (SeenFromBelow(graph)) {
      // The band lies above the plot here, so its lower edge is the one projected, and the outline
      // rises by cy.
      const Point left = Projected(graph, x, y + cy, 0), right = Projected(graph, x + cx, y + cy, 0);
      outline = Quad(left, right, Moved(right, 0, -cy), Moved(left, 0, -cy));
    } else {
      const Point left = Projected(graph, x, y, 0), right = Projected(graph, x + cx, y, 0);
      outline = Quad(left, right, Moved(right, 0, cy), Moved(left, 0, cy));
    }
  } else if (a == area::kVerticalLabels) {
    const bool fromRight = SeenFromRight(graph);
    // With x = 50 and cx = 30, the usual edge is 80, at the plot's left side, and the outline
    // extends 30 pixels left. Seen from the right, the edge is x and the outline extends right.
    const int edge = fromRight ? x : x + cx, toward = fromRight ? cx : -cx;
    const Point top = Projected(graph, edge, y, 0), bottom = Projected(graph, edge, y + cy, 0);
    outline = Quad(top, Moved(top, toward, 0), Moved(bottom, toward, 0), bottom);
  } else if (a == area::kSeriesLabels) {
    const int depth = bgrDepthPixels(graph) - 2;
    const int ey = SeenFromBelow(graph) ? y : y + cy;
    const bool fromRight = SeenFromRight(graph);
    const int ex = fromRight ? x + cx : x, toward = fromRight ? -cx : cx;
    // The series axis runs into the depth, so this edge goes from the front plane to the back one.
    const Point nearEnd = Projected(graph, ex, ey, 0), farEnd = Projected(graph, ex, ey, depth);
    outline = Quad(nearEnd, farEnd, Moved(farEnd, toward, 0), Moved(nearEnd, toward, 0));
  } else {
    return -1;
  }
  for (Point& p : outline) p = Moved(p, dx, dy);
  return 0;
}

void bgrHitTestAxes(const BGRGraph& graph, int x, int y, std::int32_t& type) {
  if (graph.IsPie() || graph.d3dChart != nullptr) return;
  const bool bar = IsBarFamily(graph);
  struct Band {
    int area;
    const BGRAxis* axis;
  };
  // Where bands overlap, the earlier entry wins. A null axis drops its band, which is also how a
  // flat graph goes without the series band.
  const Band bands[] = {
      {area::kHorizontalLabels, bar ? graph.valueAxis.get() : graph.categoryAxis.get()},
      {area::kVerticalLabels, bar ? graph.categoryAxis.get() : graph.valueAxis.get()},
      {area::kSeriesLabels, graph.is3D != 0 ? graph.seriesAxis.get() : nullptr},
  };
  for (const Band& band : bands) {
    if (band.axis == nullptr) continue;
    BGRAreaOutline outline;
    if (bgrAreaPolygon(graph, band.area, 0, 0, outline) == 0 && InOutline(outline, x, y)) {
      type = band.axis->ClickedObjectType();
      return;
    }
  }
}

// The caller must set `type` first: a miss leaves it as it was, and the chart library is asked
// only while it equals kGraph.
void bgrGetClickedObject(BGRGraph& graph, Point p, std::int32_t& type, std::int32_t& series, std::int32_t& index) {
  series = 0;
  index = 0;
  BGRElement* element = nullptr;
  if (graph.painter && graph.painter->FindShapeElementAt(p, element) == 0) {
    type = element->ClickedType();
    // The element's series field, not its model object: a bar belongs to its data point.
    for (std::int32_t n = graph.SeriesCount(); n >= 1; --n) {
      if (static_cast<const BGRAttrObject*>(graph.Series(n)) == element->SeriesObject()) {
        series = n;
        break;
      }
    }
    index = element->DataIndex();
    return;
  }
  bgrHitTestAxes(graph, p.x, p.y, type);
  // Nothing of ours: what the chart library drew, when it drew the graph.
  if (type == bgr_object_type::kGraph) bgrGetClickedObjectD3D(graph, p.x, p.y, &type, &series, &index);
}

void bgrGetPainterObject(const BGRGraph& graph, Point p, std::int32_t& type) {
  BGRElement* element = nullptr;
  if (graph.painter && graph.painter->FindElementAt(p, element) == 0) {
    type = element->PainterType();
    return;
  }
  bgrHitTestAxes(graph, p.x, p.y, type);
}

// Reverses the choices of LabelTypeOf and bgrHitTestAxes: kCategoryAxis gives kVerticalLabels for
// Bar and kHorizontalLabels for other families.
int bgrInvertArea(BGRFamily family, std::int32_t type) {
  const bool bar = family == BGRFamily::Bar;
  switch (type) {
    case bgr_object_type::kTitle:
      return area::kTitle;
    case bgr_object_type::kLegend:
      return area::kLegend;
    case bgr_object_type::kSeriesLabel:
      return area::kSeriesTitle;
    case bgr_object_type::kCategoryLabel:
      return bar ? area::kVerticalTitle : area::kHorizontalTitle;
    case bgr_object_type::kValueLabel:
      return bar ? area::kHorizontalTitle : area::kVerticalTitle;
    case bgr_object_type::kSeriesAxis:
      return area::kSeriesLabels;
    case bgr_object_type::kCategoryAxis:
      return bar ? area::kVerticalLabels : area::kHorizontalLabels;
    case bgr_object_type::kValueAxis:
      return bar ? area::kHorizontalLabels : area::kVerticalLabels;
    default:
      return -1;
  }
}

// The next call that finds a name overwrites the buffer, so a caller that keeps the text must copy
// it.
const char16_t* bgrClickedObjectTypeName(std::int32_t type) {
  namespace ids = runtime::string_id;
  // One buffer of 39 characters, left as it was by a code without a name.
  static char16_t buffer[40] = {};
  // Codes from 50 up are folded down by 38: 50 gives offset 12 and 53 gives offset 15.
  const int id = type < 50 ? ids::kGraphPartGraph + type : ids::kGraphPartGraph + type - 38;
  if (type < 0 || id > ids::kGraphPartInvalid) return buffer;
  const std::optional<std::u16string_view> text = runtime::StringTableText(id);
  if (!text) return buffer;
  // Longer names are cut to 39 characters, which leaves the last slot for the terminating zero.
  const std::size_t length = std::min<std::size_t>(text->size(), 39);
  std::copy_n(text->data(), length, buffer);
  buffer[length] = 0;
  return buffer;
}

}  // namespace rp
