#pragma once
// The painter context of a graph: the two device contexts of the paint in progress, the projection of the
// three-dimensional view, the elements and shapes that the renderers make, and the two draw lists in which the
// shapes are painted. Pens and brushes are values of the device context: a shape selects what it needs and puts
// the previous values back (painter_tools.h).
//
// A paint runs the context's state machine: build (every element makes its shapes), sort (the draw lists), draw
// (the depth list, farthest first, then the flat list). The shapes stay after the paint, so that hit tests work on
// the last picture.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/draw/device_context.h"

namespace rp {

class BGRGraph;
class BGRPainterContext;

struct BGRPoint3 {
  double x = 0, y = 0, z = 0;
};

// The projection of the three-dimensional view: world coordinates to device x and y, with the depth in z.
class BGRProjection {
 public:
  virtual ~BGRProjection() = default;
  virtual BGRPoint3 Project(const BGRPoint3& world) const = 0;
};

// A corner that shapes share: its world coordinates and, after the sort step, its projected point.
struct BGRVertex {
  BGRPoint3 world;
  BGRPoint3 point;
  // Projects the world coordinates with `projection`; none keeps them.
  void Project(const BGRProjection* projection) { point = projection ? projection->Project(world) : world; }
  // The projected x and y in device units.
  platform::Point DevicePoint() const;
};

// What a shape's drawing changes of the target context, to be put back afterwards.
struct BGRDCSaveRecord {
  platform::Colour backgroundColour = 0;
  platform::BackgroundMode backgroundMode = platform::BackgroundMode::Opaque;
  platform::Brush brush;
  platform::Pen pen;
};

class BGRDisplayAttributes;
class BGRAttrObject;
class BGRElement;

// Which colour part a shape or line takes: 0 foreground, 1 background, 2 shade; text shapes 88.
using BGRWhichPart = std::int32_t;

// The order key of a shape or element: none is kept apart from every number.
using BGROrderKey = std::optional<std::int32_t>;

// The bounds and plane of a shape, in device units (z in the projection's depth). -1 marks a bound or plane that
// is not set, as in the stored records.
struct BGRShapeGeometry {
  std::int32_t minX = -1, minY = -1, minZ = -1, maxX = -1, maxY = -1, maxZ = -1;
  std::int64_t sumX = 0, sumY = 0, sumZ = 0;
  std::int32_t points = 0;
  std::int32_t a = -1, b = -1, c = -1, d = -1;
  double inverseNormalLength = -1.0;

  // Widens the bounds by a point and counts it in the sums.
  void Add(std::int32_t x, std::int32_t y, std::int32_t z);
  // Stores the plane (a, b, c) through (px, py, pz): d = -(a px + b py + c pz) and 1 / |(a, b, c)|, or 0 for a
  // zero normal.
  void SetPlane(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t px, std::int32_t py, std::int32_t pz);
  // Inclusive box test.
  bool BoxContains(int x, int y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
};

// How a shape draws: the colour part, its attribute group (null: the owner element's model object's), whether it
// is hidden (in the draw lists and hit, never drawn) and its order key.
struct BGRShapeStyle {
  BGRWhichPart which = 0;
  const BGRDisplayAttributes* attrs = nullptr;
  bool hidden = false;
  BGROrderKey key;
};

// The kinds of shape; only faceted shapes can face away from the viewer.
enum class BGRShapeKind { Marker, Polyline, Polygon, Compound, Faceted, Segment, Text };

// The classes of painted element.
enum class BGRElementClass {
  None,
  Marker,
  Bar,
  PieSlice,
  Line,
  Area,
  LegendKey,
  Text,
  Bar3D,
  QuadOutline3D,
  PieSlice3D,
  Line3D,
  Quad3D,
  Leader3D,
  Label,
  Ribbon,
  AreaProfile3D,
  Polyline
};

// A shape that an element made. The painter context owns it; the element lists it.
class BGRShape {
 public:
  BGRShape() = default;
  BGRShape(BGRElement* owner, const BGRShapeStyle& style) : owner_(owner), style_(style) {}
  virtual ~BGRShape() = default;
  BGRShape(const BGRShape&) = delete;
  BGRShape& operator=(const BGRShape&) = delete;

  virtual BGRShapeKind Kind() const = 0;
  // The drawing order among flat shapes, larger first; none: drawn after every keyed flat shape. "No key" is kept
  // apart from the numbers, since long runs of bars count their keys down past any number.
  virtual BGROrderKey OrderKey() const { return style_.key; }
  // Whether the shape is sorted by depth (three-dimensional) rather than by key alone.
  virtual bool DepthSorted() const { return false; }
  // Projects the shape's own vertices (the draw lists are built after every vertex of the context is projected).
  virtual void Transform(const BGRProjection* /*projection*/) {}
  // Computes the projected bounds and plane; MinZ and MaxZ answer them afterwards.
  virtual void ComputeBounds() = 0;
  virtual double MinZ() const { return geometry_.minZ; }
  virtual double MaxZ() const { return geometry_.maxZ; }
  // The z component of the plane normal (1 or more on a faceted shape: it faces away).
  virtual double NormalZ() const { return geometry_.c; }
  // Draws the shape unless it is hidden (the painter context asks Hidden() first).
  virtual void Draw(platform::DeviceContext& reference, platform::DeviceContext& target, BGRDCSaveRecord& save) = 0;
  // Lays out a text before it is drawn; 0 for every other shape.
  virtual int Prepare(platform::DeviceContext& /*reference*/, platform::DeviceContext& /*target*/) { return 0; }
  // Whether the device point hits the shape.
  virtual bool HitTest(platform::Point /*p*/) const { return false; }

  BGRElement* Owner() const { return owner_; }
  const BGRShapeStyle& Style() const { return style_; }
  BGRWhichPart Which() const { return style_.which; }
  bool Hidden() const { return style_.hidden; }
  const BGRShapeGeometry& Geometry() const { return geometry_; }

 protected:
  BGRElement* owner_ = nullptr;
  BGRShapeStyle style_;
  BGRShapeGeometry geometry_;
};

// What a renderer says of an element: the model object it draws (graph, series or data point; its attribute group
// is used where the element has none), the clicked-object type (51: the model object's own), the painter-object
// type, the series reported by a hit test, the data index, whether its shapes are hidden, and its order key.
struct BGRElementTag {
  BGRAttrObject* model = nullptr;
  std::int32_t objectType = 0;
  std::int32_t painterType = 0;
  BGRAttrObject* series = nullptr;
  std::int32_t dataIndex = 0;
  bool hidden = false;
  BGROrderKey key;
};

// A painter element: one drawn part of the graph (a bar, a slice, a label) that makes its shapes when drawn. The
// painter context owns it (BGRPainterContext::Make); its shapes are the context's, listed in the element in the
// order they were chained.
class BGRElement {
 public:
  // The clicked-object type that takes the model object's own.
  static constexpr std::int32_t kOwnerType = 51;

  BGRElement() = default;
  BGRElement(BGRPainterContext& context, const BGRElementTag& tag);
  // Deletes the element's shapes.
  virtual ~BGRElement();
  BGRElement(const BGRElement&) = delete;
  BGRElement& operator=(const BGRElement&) = delete;

  // Frees the old shapes, makes new ones in the context and, with `paintNow`, paints them at once. 0, or -1 when
  // nothing can be drawn.
  virtual int Draw(bool paintNow) = 0;
  // A per-class step after the shapes are made; 0 unless a class has one.
  virtual int Hook() { return 0; }
  // The element's class.
  virtual BGRElementClass ClassCode() const { return BGRElementClass::None; }

  BGRPainterContext* Context() const { return context_; }
  BGRAttrObject* Model() const { return tag_.model; }
  const BGRElementTag& Tag() const { return tag_; }
  // The clicked-object and painter-object types, 51 resolved through the model object when the element was made:
  // hit tests after the model object is gone answer what was painted.
  std::int32_t ClickedType() const { return clickedType_; }
  std::int32_t PainterType() const { return painterType_; }
  BGRAttrObject* SeriesObject() const { return tag_.series; }
  std::int32_t DataIndex() const { return tag_.dataIndex; }
  const std::vector<BGRShape*>& Shapes() const { return shapes_; }

  // Makes a shape of the element in its context, last in the element's chain. Answers it.
  template <class S, class... Args>
  S& NewShape(Args&&... args);

 protected:
  // The style of a shape with the element's hidden flag and key.
  BGRShapeStyle StyleOf(BGRWhichPart which, const BGRDisplayAttributes* attrs) const {
    return {which, attrs, tag_.hidden, tag_.key};
  }

 private:
  friend class BGRPainterContext;
  friend void bgrFreeElementShapes(BGRElement& element);

  BGRPainterContext* context_ = nullptr;
  BGRElementTag tag_;
  std::int32_t clickedType_ = 0, painterType_ = 0;
  std::vector<BGRShape*> shapes_;
};

// Deletes every shape of the element (out of the context and its draw lists) and clears its list.
void bgrFreeElementShapes(BGRElement& element);
// Paints the element's shapes at once: each is put again into its draw list, projected, bounded and drawn with the
// context's device contexts. 0; -1 without a context or device contexts.
int bgrPaintElementShapes(BGRElement& element);

// The states of a paint.
enum class BGRPaintState : std::int32_t { Done = 0, Draw = 1, Sort = 2, Build = 3, Reset = 4, Keep = 5 };

class BGRPainterContext {
 public:
  explicit BGRPainterContext(BGRGraph* graph = nullptr) : graph_(graph) {}
  ~BGRPainterContext();
  BGRPainterContext(const BGRPainterContext&) = delete;
  BGRPainterContext& operator=(const BGRPainterContext&) = delete;

  BGRGraph* Graph() const { return graph_; }
  platform::DeviceContext* referenceDc = nullptr;
  platform::DeviceContext* targetDc = nullptr;
  std::unique_ptr<BGRProjection> projection;
  // Whether the graph is of the pie family, whose shapes compare their depth by their nearest points first.
  bool pieFamily = false;

  // Elements and shapes are linked at the head: the newest comes first in a walk.
  BGRElement& AddElement(std::unique_ptr<BGRElement> element);
  BGRShape& AddShape(std::unique_ptr<BGRShape> shape);
  BGRVertex& AddVertex(const BGRPoint3& world);
  // Makes an element of class E from (this context, args...) and lists it. Answers it.
  template <class E, class... Args>
  E& Make(Args&&... args) {
    auto element = std::make_unique<E>(*this, std::forward<Args>(args)...);
    E& made = *element;
    AddElement(std::move(element));
    return made;
  }
  // Deletes the elements of a clicked-object type made for `model`, with their shapes. Answers how many went.
  int RemoveElements(std::int32_t objectType, const BGRAttrObject* model);
  // Deletes a shape: out of both draw lists and the shape list.
  void RemoveShape(BGRShape& shape);
  // Takes a shape out of both draw lists.
  void Unlist(const BGRShape& shape);

  // Drops the draw lists, the elements, the shapes and the vertices.
  void Reset();
  // Runs the state machine from `state` (Keep leaves the state as it is): build, sort and draw in turn down to
  // Done, or Reset. Answers 1 after a reset, else 0.
  int Flush(BGRPaintState state);
  BGRPaintState State() const { return state_; }

  // The steps of the machine.
  void BuildDrawLists();
  void DrawAll();
  // The flat list is in descending order of key, shapes without a key last, equal keys in the order they came.
  void AddFlatShape(BGRShape& shape);
  // The depth list runs from the farthest shape to the nearest, by an insertion walk (the comparison is not
  // transitive, so the walk decides where each shape goes).
  void AddDepthShape(BGRShape& shape);
  // The depth list of the keyed shapes and then the unkeyed ones, each in list order, as AddDepthShape would
  // build it one by one, in n log n.
  void PlaceDepthShapes(std::vector<BGRShape*> keyed, const std::vector<BGRShape*>& unkeyed);

  // The element of the uppermost shape that `p` hits: the flat list from its end, then the depth list from its
  // end. 0 with `element` set; -1 with `element` null when nothing is hit.
  int FindShapeElementAt(platform::Point p, BGRElement*& element) const;
  // The same, leaving `element` as it was when nothing is hit.
  int FindElementAt(platform::Point p, BGRElement*& element) const;
  // The elements in creation order.
  std::vector<BGRElement*> Elements() const;

  const std::vector<BGRShape*>& FlatList() const { return flat_; }
  const std::vector<BGRShape*>& DepthList() const { return depth_; }
  std::size_t ShapeCount() const { return shapes_.size(); }

 private:
  // Whether `shape` goes before the depth list's entry `entry`.
  bool DepthBefore(const BGRShape& shape, const BGRShape& entry) const;
  // Whether the insertion walk puts `shape` before `entry`: by key when both have different keys, else by depth.
  bool GoesAhead(const BGRShape& shape, const BGRShape& entry) const;

  BGRGraph* graph_;
  BGRPaintState state_ = BGRPaintState::Reset;
  // Held in creation order; walks run from the back (the head of the list).
  std::vector<std::unique_ptr<BGRElement>> elements_;
  std::vector<std::unique_ptr<BGRShape>> shapes_;
  std::vector<std::unique_ptr<BGRVertex>> vertices_;
  std::vector<BGRShape*> flat_;
  std::vector<BGRShape*> depth_;
};

template <class S, class... Args>
S& BGRElement::NewShape(Args&&... args) {
  auto shape = std::make_unique<S>(this, std::forward<Args>(args)...);
  S& made = *shape;
  context_->AddShape(std::move(shape));
  shapes_.push_back(&made);
  return made;
}

}  // namespace rp
