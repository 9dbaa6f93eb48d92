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
};

// What a shape's drawing changes of the target context, to be put back afterwards.
struct BGRDCSaveRecord {
  platform::Colour backgroundColour = 0;
  platform::BackgroundMode backgroundMode = platform::BackgroundMode::Opaque;
  platform::Brush brush;
  platform::Pen pen;
};

// A shape that a renderer made for an element.
class BGRShape {
 public:
  // The faceted shapes, the only ones that can face away from the viewer.
  static constexpr int kFaceted = 5;

  virtual ~BGRShape() = default;
  virtual int Kind() const = 0;
  // The drawing order among flat shapes, larger first; none: drawn after every keyed flat shape. "No key" is kept
  // apart from the numbers, since long runs of bars count their keys down past any number.
  virtual std::optional<std::int32_t> OrderKey() const = 0;
  // Whether the shape is sorted by depth (three-dimensional) rather than by key alone.
  virtual bool DepthSorted() const = 0;
  // Computes the projected bounds; MinZ and MaxZ answer them afterwards.
  virtual void ComputeBounds() = 0;
  virtual double MinZ() const = 0;
  virtual double MaxZ() const = 0;
  // The z component of a faceted shape's plane normal (1 or more: it faces away).
  virtual double NormalZ() const { return 0; }
  virtual void Draw(platform::DeviceContext& reference, platform::DeviceContext& target, BGRDCSaveRecord& save) = 0;
};

// A painter element: one drawn part of the graph (a bar, a slice, a label) that makes its shapes when built.
class BGRElement {
 public:
  virtual ~BGRElement() = default;
  // Makes the element's shapes in the context without painting them.
  virtual void Build(BGRPainterContext& context) = 0;
};

// The states of a paint.
enum class BGRPaintState : std::int32_t { Done = 0, Draw = 1, Sort = 2, Build = 3, Reset = 4, Keep = 5 };

class BGRPainterContext {
 public:
  explicit BGRPainterContext(BGRGraph* graph = nullptr) : graph_(graph) {}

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

  // Drops the draw lists, the elements, the shapes and the vertices. 0.
  int Reset();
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

  const std::vector<BGRShape*>& FlatList() const { return flat_; }
  const std::vector<BGRShape*>& DepthList() const { return depth_; }
  std::size_t ShapeCount() const { return shapes_.size(); }

 private:
  // Whether `shape` goes before the depth list's entry `entry`.
  bool DepthBefore(const BGRShape& shape, const BGRShape& entry) const;

  BGRGraph* graph_;
  BGRPaintState state_ = BGRPaintState::Reset;
  // Held in creation order; walks run from the back (the head of the list).
  std::vector<std::unique_ptr<BGRElement>> elements_;
  std::vector<std::unique_ptr<BGRShape>> shapes_;
  std::vector<std::unique_ptr<BGRVertex>> vertices_;
  std::vector<BGRShape*> flat_;
  std::vector<BGRShape*> depth_;
};

}  // namespace rp
