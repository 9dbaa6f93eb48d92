/*
 * Turns graph elements (bars, slices, lines, areas, texts) into the shapes that are painted. A
 * Draw method works out its geometry and passes Redraw a lambda that creates the shapes with
 * NewShape. Flat elements give screen points; three-dimensional ones add vertices to the painter
 * context and give the shapes pointers to them, and solid bodies gather their edges and facets in
 * a compound shape. Order keys derive from the element's tag, and text elements keep ownership of
 * the value that their shape refers to.
 */
#include "engine/graph/elements.h"

#include <algorithm>
#include <cmath>

#include "engine/graph/colour_word.h"
#include "engine/graph/graph.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/value.h"

namespace rp {
namespace {

constexpr int kForeground = 0, kBackground = 1, kShade = 2;
// Text shapes take their colours from their text object.
constexpr BGRWhichPart kTextWhich = 88;
constexpr std::int32_t kTextCapacity = 2048;

// An element without an order key gives shapes without one; the offset applies only to a key that
// is present.
BGROrderKey Offset(BGROrderKey key, int by) {
  return key ? BGROrderKey(*key + by) : std::nullopt;
}

BGRShapeStyle WithKey(BGRShapeStyle style, BGROrderKey key) {
  style.key = key;
  return style;
}

// The arc points of a slice of radius r: n = trunc(|start - end| * r / 5 + 0.5), the first at the start angle, the
// last at the end angle, the others at start + k (end - start) / n.
int ArcPointCount(double startAngle, double endAngle, int radius) {
  // This gives about one point for every 5 units of arc length. A quarter circle of radius 100
  // gives trunc(31.4 + 0.5) = 31; an arc shorter than 2.5 units gives 0, which callers must
  // handle.
  return static_cast<int>(std::trunc(std::fabs(startAngle - endAngle) * radius * 0.2 + 0.5));
}

platform::Point ArcPoint(int cx, int cy, int radius, double angle) {
  // Both terms are subtracted, so angle 0 lies to the left of the centre and a quarter turn lies
  // above it: growing angles run clockwise on the screen.
  return {cx - static_cast<int>(std::trunc(std::cos(angle) * radius - 0.5)),
          cy - static_cast<int>(std::trunc(std::sin(angle) * radius - 0.5))};
}

std::vector<platform::Point> ArcPoints(int cx, int cy, int radius, double startAngle, double endAngle, int n) {
  // A negative count must not reach the vector, where the cast to size_t would make it enormous.
  std::vector<platform::Point> arc(static_cast<std::size_t>(std::max(n, 0)));
  for (int k = 1; k + 1 < n; ++k) arc[k] = ArcPoint(cx, cy, radius, startAngle + k * (endAngle - startAngle) / n);
  // The ends are set from the exact angles, apart from the loop. With n = 1 both writes go to the
  // same slot and the end angle remains.
  if (n >= 1) {
    arc[0] = ArcPoint(cx, cy, radius, startAngle);
    arc[n - 1] = ArcPoint(cx, cy, radius, endAngle);
  }
  return arc;
}

BGRPoint3 At(double x, double y, double z) {
  return {x, y, z};
}

}  // namespace

int BGRMarkerElement::Draw(bool paintNow) {
  return Redraw(paintNow, [&] { NewShape<BGRMarkerShape>(Style(which), x, y, width, height, symbol); });
}

int BGRBarElement::Draw(bool paintNow) {
  return Redraw(paintNow, [&] {
    NewShape<BGRPolygonShape>(Style(which),
                              BGRPoints{{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}, {x, y}});
    if (!objects3D) return;
    // The shift of the rear edges to the right and up: a boxDepth of 20 gives sqrt(200) = 14.1,
    // cut to 14 and halved to 7.
    const int o = static_cast<int>(std::trunc(std::sqrt(boxDepth * boxDepth * 0.5))) / 2;
    const bool barFamily = Context()->Graph() != nullptr && Context()->Graph()->family == BGRFamily::Bar;
    // The top and side faces swap their places in the order by family: with key 10 the top gets 11
    // and the side 12 in a Bar graph, and the reverse in others. A context without a graph counts
    // as not Bar.
    const BGROrderKey topKey = Offset(Tag().key, barFamily ? 1 : 2), sideKey = Offset(Tag().key, barFamily ? 2 : 1);
    NewShape<BGRPolygonShape>(WithKey(Style(which), topKey),
                              BGRPoints{{x, y}, {x + o, y - o}, {x + width + o, y - o}, {x + width, y}, {x, y}});
    NewShape<BGRPolygonShape>(WithKey(Style(kShade), sideKey), BGRPoints{{x + width, y},
                                                                         {x + width + o, y - o},
                                                                         {x + width + o, y + height - o},
                                                                         {x + width, y + height},
                                                                         {x + width, y}});
  });
}

BGRPoints BGRPieSliceElement::Polygon() const {
  const int n = ArcPointCount(startAngle, endAngle, radius);
  // A slice too thin for a single arc point has no polygon; Draw recognises it by the empty
  // result.
  if (n < 1) return {};
  BGRPoints points = ArcPoints(cx, cy, radius, startAngle, endAngle, n);
  // The arc is joined to the centre and then back to its first point, so 31 arc points make a
  // closed polygon of 33.
  points.push_back({cx, cy});
  points.push_back(points.front());
  return points;
}

int BGRPieSliceElement::Draw(bool paintNow) {
  BGRPoints points = Polygon();
  if (points.empty()) {
    // Without this, the shapes of an earlier draw would remain on an element that now has nothing
    // to show.
    bgrFreeElementShapes(*this);
    return -1;
  }
  // The points are moved into the shape, so this lambda has them to give only once.
  return Redraw(paintNow, [&] { NewShape<BGRPolygonShape>(Style(kForeground), std::move(points)); });
}

int BGRLineElement::Draw(bool paintNow) {
  return Redraw(paintNow, [&] { NewShape<BGRPolylineShape>(Style(which), lineStyle, BGRPoints{{x1, y1}, {x2, y2}}); });
}

int BGRAreaElement::Draw(bool paintNow) {
  // The points go over as they are; unlike the bar and the slice, no closing point is added here.
  return Redraw(paintNow, [&] { NewShape<BGRPolygonShape>(Style(which), points); });
}

int BGRLegendKeyElement::Draw(bool paintNow) {
  return Redraw(paintNow, [&] {
    NewShape<BGRPolygonShape>(Style(which),
                              BGRPoints{{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}, {x, y}});
  });
}

int BGRPolylineElement::Draw(bool paintNow) {
  return Redraw(paintNow, [&] { NewShape<BGRPolylineShape>(Style(which), lineStyle, points); });
}

// Text elements.

BGRTextElement::BGRTextElement(BGRPainterContext& context, const BGRElementTag& tag, std::unique_ptr<BGRValue> text,
                               int textWidth, int textHeight, std::optional<BGRAlignment> horizontal,
                               std::optional<BGRAnchoring> vertical, int x, int y, int width, int height)
    : BGRPaintedElement(context, tag),
      text(std::move(text)),
      textWidth(textWidth),
      textHeight(textHeight),
      horizontal(horizontal),
      vertical(vertical),
      x(x),
      y(y),
      width(width),
      height(height) {}

BGRTextElement::~BGRTextElement() = default;

int BGRTextElement::Draw(bool paintNow) {
  // Without a text or with an empty box, the output point stays at (x, y).
  int anchorX = x, anchorY = y;
  if (text && width > 0 && height > 0) {
    // The output point in the box, by the alignment and anchoring the text is drawn with.
    BGRText placed = text->Text();
    // `placed` is a copy, so the element's overrides decide the position without altering the text
    // object that the value holds.
    if (horizontal) placed.alignment = *horizontal;
    if (vertical) placed.verticalAnchoring = *vertical;
    bgrPlaceText(placed, text->ToText(kTextCapacity), width, height, anchorX, anchorY);
  }
  return Redraw(paintNow, [&] {
    // The shape gets a bare pointer to the value, which this element owns; the box goes along with
    // the computed output point.
    auto& shape = NewShape<BGRTextShape>(StyleOf(kTextWhich, nullptr), text.get(), anchorX, anchorY, horizontal,
                                         vertical, x, y, width, height);
    shape.polygon = polygon;
  });
}

int BGRTextElement::Hook() {
  BGRPainterContext* context = Context();
  // Preparing needs a drawn shape and both device contexts. Lacking one of them is no error: the
  // answer is 0, and otherwise it is the result of the first shape, the only one that Draw makes.
  if (Shapes().empty() || context == nullptr || context->referenceDc == nullptr || context->targetDc == nullptr) {
    return 0;
  }
  return Shapes().front()->Prepare(*context->referenceDc, *context->targetDc);
}

BGRLabelElement::BGRLabelElement(BGRPainterContext& context, const BGRElementTag& tag, std::unique_ptr<BGRValue> text,
                                 int textWidth, int textHeight, std::optional<BGRAlignment> horizontal,
                                 std::optional<BGRAnchoring> vertical, int x, int y, int width, int height,
                                 BGRPoint3 anchor, int dx, int dy, std::int32_t rotation, std::int32_t baseLine)
    : BGRPaintedElement(context, tag),
      text(std::move(text)),
      textWidth(textWidth),
      textHeight(textHeight),
      horizontal(horizontal),
      vertical(vertical),
      x(x),
      y(y),
      width(width),
      height(height),
      anchor(anchor),
      dx(dx),
      dy(dy),
      rotation(rotation),
      baseLine(baseLine) {}

BGRLabelElement::~BGRLabelElement() = default;

int BGRLabelElement::Draw(bool paintNow) {
  return Redraw(paintNow, [&] {
    BGRVertex& vertex = Context()->AddVertex(anchor);
    // The anchor is projected at once, before the shape is made from it; the other
    // three-dimensional elements here only add their vertices.
    vertex.Project(Context()->projection.get());
    auto& shape = NewShape<BGR3DTextShape>(StyleOf(kTextWhich, nullptr), &vertex, dx, dy, text.get(), horizontal,
                                           vertical, x, y, width, height);
    shape.polygon = polygon;
  });
}

int bgrSetTextElementPolygon(BGRElement& element, const BGRPoints& points) {
  // The polygon is kept in the element as well as in the shape, because Draw builds a new shape
  // and copies the polygon from the element. Elements of other types give -1.
  BGRPoints* stored = nullptr;
  if (auto* text = dynamic_cast<BGRTextElement*>(&element)) stored = &text->polygon;
  if (auto* label = dynamic_cast<BGRLabelElement*>(&element)) stored = &label->polygon;
  if (stored == nullptr) return -1;
  *stored = points;
  for (BGRShape* shape : element.Shapes()) {
    // The first shape that accepts the polygon ends the search. The answer is 0 even when no shape
    // has been drawn yet, since the next Draw uses the stored polygon.
    if (bgrSetShapePolygon(*shape, *stored) == 0) break;
  }
  return 0;
}

// Three-dimensional elements.

int BGRBar3DElement::Draw(bool paintNow) {
  return Redraw(paintNow, [&] {
    BGRPainterContext& context = *Context();
    // Here y is the bottom of the bar and screen y grows downwards, so y = 200 with height 50
    // spans 150 to 200. The flat bar element instead takes y as its top.
    const double x0 = x, x1 = x + width, top = y - height, bottom = y, z0 = z, z1 = z + depth;
    // Corners 0-3 go round the front from bottom left, and corner k + 4 lies behind corner k; the
    // edge and face tables below rely on this numbering. The addresses are held while more
    // vertices are added, so AddVertex must not move earlier ones.
    BGRVertex* v[8] = {
        &context.AddVertex(At(x0, bottom, z0)), &context.AddVertex(At(x0, top, z0)),
        &context.AddVertex(At(x1, top, z0)),    &context.AddVertex(At(x1, bottom, z0)),
        &context.AddVertex(At(x0, bottom, z1)), &context.AddVertex(At(x0, top, z1)),
        &context.AddVertex(At(x1, top, z1)),    &context.AddVertex(At(x1, bottom, z1)),
    };
    // The compound carries no order key of its own; its facets do. Its twelve edges are four in
    // front, four at the back and four joining them.
    auto& compound = NewShape<BGRCompoundShape>(WithKey(Style(kForeground), std::nullopt));
    for (auto [a, b] :
         {std::pair{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}) {
      compound.edges.push_back({v[a], v[b]});
    }
    // Each face's corners run clockwise on the screen as seen from outside the box, so that a face turned away
    // has a positive normal z.
    struct Face {
      int corners[4];
      BGRWhichPart which;
      int keyOffset;
    };
    // Chained front, back, left, right, top, bottom.
    constexpr Face kFaces[] = {
        {{0, 1, 2, 3}, kForeground, 0}, {{4, 7, 6, 5}, kShade, 5},      {{0, 4, 5, 1}, kForeground, 3},
        {{3, 2, 6, 7}, kShade, 2},      {{1, 5, 6, 2}, kForeground, 1}, {{0, 3, 7, 4}, kBackground, 4},
    };
    for (const Face& face : kFaces) {
      std::vector<BGRVertexList> edges;
      // The remainder leads the fourth edge back to the first corner. Faces share the eight
      // vertices and add none.
      for (int k = 0; k < 4; ++k) edges.push_back({v[face.corners[k]], v[face.corners[(k + 1) % 4]]});
      // With key 10 the front gets 10, the top 11, the right 12, the left 13, the bottom 14 and
      // the back 15, whatever the order of creation.
      auto& facet =
          NewShape<BGRFacetedShape>(WithKey(Style(face.which), Offset(Tag().key, face.keyOffset)), std::move(edges));
      compound.members.push_back(&facet);
    }
  });
}

int BGRQuadOutline3DElement::Draw(bool paintNow) {
  return Redraw(paintNow, [&] {
    BGRVertexList vertices;
    for (const BGRPoint3& corner : corners) vertices.push_back(&Context()->AddVertex(corner));
    // The outline closes on the first vertex itself, not on a second vertex at the same place.
    vertices.push_back(vertices.front());
    NewShape<BGR3DPolylineShape>(Style(which), lineStyle, std::move(vertices));
  });
}

int BGRQuad3DElement::Draw(bool paintNow) {
  return Redraw(paintNow, [&] {
    BGRVertexList vertices;
    for (const BGRPoint3& corner : corners) vertices.push_back(&Context()->AddVertex(corner));
    vertices.push_back(vertices.front());
    NewShape<BGR3DPolygonShape>(Style(which), std::move(vertices));
  });
}

int BGRPieSlice3DElement::Draw(bool paintNow) {
  // The rim takes the shade, resolved, as its background.
  const BGRDisplayAttributes* source = attrs ? attrs.get() : (Model() ? Model()->Attributes().get() : nullptr);
  working.reset();
  if (source != nullptr) {
    // The colours are changed in a private copy, since the source group may be shared with the
    // model and other elements. The rim shapes point to this copy, so it is kept as a member and
    // not as a local.
    working = std::make_unique<BGRDisplayAttributes>(*source);
    const std::uint32_t shade = bgrResolveColor(source->Color(BGRColourRole::Shade));
    working->SetColor(BGRColourRole::Shade, shade);
    working->SetColor(BGRColourRole::Background, shade);
  }
  return Redraw(paintNow, [&] {
    BGRPainterContext& context = *Context();
    // Walked from the smaller angle, so that the front face runs clockwise on the screen.
    const double from = std::min(startAngle, endAngle), to = std::max(startAngle, endAngle);
    const double front = z, back = z + thickness;
    // Front and back vertices of one angle get the same rounded x and y, so the edges between them
    // run straight along the depth.
    auto arcVertex = [&](double angle, double depth) -> BGRVertex* {
      const platform::Point p = ArcPoint(cx, cy, radius, angle);
      return &context.AddVertex(At(p.x, p.y, depth));
    };
    BGRVertex* centreFront = &context.AddVertex(At(cx, cy, front));
    BGRVertex* centreBack = &context.AddVertex(At(cx, cy, back));
    BGRVertex* startFront = arcVertex(from, front);
    BGRVertex* startBack = arcVertex(from, back);
    BGRVertex* endFront = arcVertex(to, front);
    BGRVertex* endBack = arcVertex(to, back);

    auto& compound = NewShape<BGRCompoundShape>(Style(kForeground));
    // Seven straight edges: two radii in front, two at the back and three along the depth. The two
    // arcs are added once their vertices are known.
    compound.edges = {{centreFront, startFront}, {centreFront, endFront},   {centreBack, startBack},
                      {centreBack, endBack},     {centreFront, centreBack}, {startFront, startBack},
                      {endFront, endBack}};

    const int n = ArcPointCount(startAngle, endAngle, radius);
    BGRVertexList frontArc{startFront}, backArc{startBack};
    std::vector<std::vector<BGRVertexList>> rims;
    // Each strip of the rim is split into two triangles along the line from the previous front to
    // the next back vertex. That diagonal is not put in the compound's edges.
    auto addRim = [&](BGRVertex* pf, BGRVertex* pb, BGRVertex* nf, BGRVertex* nb) {
      // Clockwise from outside: previous front, previous back, next back; previous front, next back, next front.
      rims.push_back({{pf, pb}, {pb, nb}, {nb, pf}});
      rims.push_back({{pf, nb}, {nb, nf}, {nf, pf}});
    };
    // Only inner points are made here; the ends already exist. With n = 31 there are 29 of them
    // and so 30 strips, or 60 triangles. With n below 3 the loop does nothing and one strip joins
    // start and end, so a very thin slice still has a rim.
    for (int k = 1; k <= n - 2; ++k) {
      const double angle = from + k * (to - from) / n;
      BGRVertex* nf = arcVertex(angle, front);
      BGRVertex* nb = arcVertex(angle, back);
      addRim(frontArc.back(), backArc.back(), nf, nb);
      frontArc.push_back(nf);
      backArc.push_back(nb);
    }
    // The last strip ends on the existing end vertices, which the end wall also uses, so that rim
    // and wall meet without a gap.
    addRim(frontArc.back(), backArc.back(), endFront, endBack);
    frontArc.push_back(endFront);
    backArc.push_back(endBack);
    compound.edges.push_back(frontArc);
    compound.edges.push_back(backArc);

    // The face is one closed loop of three edges: out from the centre, along the whole arc as a
    // single edge, and back to the centre.
    auto& frontFace = NewShape<BGRFacetedShape>(
        Style(kForeground), std::vector<BGRVertexList>{{centreFront, startFront}, frontArc, {endFront, centreFront}});
    const BGRShapeStyle wall = WithKey(Style(kShade), std::nullopt);
    auto& startWall = NewShape<BGRFacetedShape>(
        wall,
        std::vector<BGRVertexList>{
            {startFront, centreFront}, {centreFront, centreBack}, {centreBack, startBack}, {startBack, startFront}});
    auto& endWall = NewShape<BGRFacetedShape>(
        wall, std::vector<BGRVertexList>{
                  {endFront, endBack}, {endBack, centreBack}, {centreBack, centreFront}, {centreFront, endFront}});
    // No facet is made for the back of the slice; its outline appears only among the compound's
    // edges.
    compound.members = {&frontFace, &startWall, &endWall};
    // The rim is coloured from `working` and placed one key after the element's, while the walls
    // have no key.
    const BGRShapeStyle rimStyle{kShade, working.get(), Tag().hidden, Offset(Tag().key, 1)};
    for (auto& rim : rims) compound.members.push_back(&NewShape<BGRFacetedShape>(rimStyle, std::move(rim)));
  });
}

int BGRLine3DElement::Draw(bool paintNow) {
  return Redraw(paintNow, [&] {
    NewShape<BGR3DPolylineShape>(Style(which), lineStyle,
                                 BGRVertexList{&Context()->AddVertex(from), &Context()->AddVertex(to)});
  });
}

int BGRLeader3DElement::Draw(bool paintNow) {
  // A leader joins a flat position, x and y, to a vertex in space.
  return Redraw(paintNow,
                [&] { NewShape<BGR3DSegmentShape>(Style(which), x, y, lineStyle, &Context()->AddVertex(to)); });
}

int BGRRibbonElement::Draw(bool paintNow) {
  return Redraw(paintNow, [&] {
    BGRPainterContext& context = *Context();
    BGRVertex* first = &context.AddVertex(At(x1, y1, z));
    BGRVertex* vertices[] = {first, &context.AddVertex(At(x1, y1, z + thickness)),
                             &context.AddVertex(At(x2, y2, z + thickness)), &context.AddVertex(At(x2, y2, z))};
    // Screen y grows downwards, so a piece falling from y1 = 100 to y2 = 140 is shaded; a level or
    // rising one takes the foreground.
    NewShape<BGR3DPolygonShape>(Style(y1 < y2 ? kShade : kForeground),
                                BGRVertexList{vertices[0], vertices[1], vertices[2], vertices[3], first});
  });
}

BGRAreaProfile3DElement::BGRAreaProfile3DElement(BGRPainterContext& context, const BGRElementTag& tag, int z,
                                                 int thickness, BGRPoints profile, BGRAttrs attrs)
    : BGRPaintedElement(context, tag, std::move(attrs)), z(z), thickness(thickness), points(std::move(profile)) {
  // A closed profile lets Draw treat the last side like the others. A profile that already ends at
  // its first point is left alone, which avoids a side of no length.
  if (!points.empty() && !(points.front() == points.back())) points.push_back(points.front());
}

int BGRAreaProfile3DElement::Draw(bool paintNow) {
  return Redraw(paintNow, [&] {
    BGRPainterContext& context = *Context();
    auto& compound = NewShape<BGRCompoundShape>(Style(kForeground));
    auto& frontFace = NewShape<BGRFacetedShape>(Style(kForeground));
    compound.members.push_back(&frontFace);
    // The direction of the first side stands for the direction in which the profile is walked; it
    // decides the order of edges and the choice of colours below.
    const bool firstDown = points.size() >= 2 && points[1].y > points[0].y;
    BGRVertex *previousFront = nullptr, *previousBack = nullptr;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const platform::Point& p = points[i];
      BGRVertex* frontVertex = &context.AddVertex(At(p.x, p.y, z));
      BGRVertex* backVertex = &context.AddVertex(At(p.x, p.y, z + thickness));
      const BGRVertexList depthEdge{frontVertex, backVertex};
      compound.edges.push_back(depthEdge);
      // The first point has no predecessor and adds only its depth edge. Every later point adds a
      // front edge, a back edge and a facet: a closed rectangle of five points gives four side
      // facets.
      if (i > 0) {
        const BGRVertexList frontEdge{previousFront, frontVertex}, backEdge{previousBack, backVertex};
        const BGRVertexList previousDepth{previousFront, previousBack};
        compound.edges.push_back(frontEdge);
        compound.edges.push_back(backEdge);
        if (firstDown) {
          // Inserting at the front reverses the order of the sides, so sides 1, 2, 3 are stored as
          // 3, 2, 1.
          frontFace.edges.insert(frontFace.edges.begin(), frontEdge);
        } else {
          frontFace.edges.push_back(frontEdge);
        }
        const platform::Point& before = points[i - 1];
        const bool opposite = firstDown ? p.y < before.y : p.y > before.y;
        // A side running left takes the background before its slope is looked at. For (0,100),
        // (0,40), (80,60), (80,100), (0,100) the first side rises and is foreground, the next two
        // fall and are shade, and the last runs left and is background.
        const BGRWhichPart which = p.x < before.x ? kBackground : opposite ? kShade : kForeground;
        // Both lists hold the same four edges, taken round the facet in opposite directions to
        // match the direction of the walk.
        std::vector<BGRVertexList> edges =
            firstDown ? std::vector<BGRVertexList>{previousDepth, frontEdge, depthEdge, backEdge}
                      : std::vector<BGRVertexList>{previousDepth, backEdge, depthEdge, frontEdge};
        auto& facet = NewShape<BGRFacetedShape>(BGRShapeStyle{which, nullptr, Tag().hidden, Offset(Tag().key, 1)},
                                                std::move(edges));
        compound.members.push_back(&facet);
      }
      previousFront = frontVertex;
      previousBack = backVertex;
    }
  });
}

}  // namespace rp
