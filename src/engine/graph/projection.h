#pragma once
// The projection of the three-dimensional view. The scene's world has x and y in device units of the flat layout
// (y downward) and z growing away from the viewer; the view turns it by the elevation about x and the rotation
// about y, scales it to keep the turned depth inside the body, and shrinks deeper points toward the plot centre
// by the perspective.

#include <array>
#include <cstdint>

#include "engine/graph/painter_context.h"

namespace rp {

class BGRGraph;

// What the projection reads of the graph: the body's size, the depth in pixels, the plot centre and the angles.
struct BGRView {
  double bodyWidth = 0, bodyHeight = 0;
  std::int32_t depthPixels = 0;
  std::int32_t centreX = 0, centreY = 0;
  std::int16_t elevation = 0, rotation = 0, perspective = 0;
  bool notPie = true;
};

// trunc(plot width * depth ratio + 0.5), on the graph's current plot area.
std::int32_t bgrDepthPixels(const BGRGraph& graph);
// The view of a laid-out graph.
BGRView bgrViewOf(const BGRGraph& graph);

using BGRMatrix4 = std::array<std::array<double, 4>, 4>;

class BGRViewProjection final : public BGRProjection {
 public:
  // Degrees to radians, with pi taken as 3.141592.
  static constexpr double kRadiansPerDegree = 3.141592 / 180.0;
  static constexpr double kDefaultScale = 0.8;
  static constexpr double kFitMargin = 1.3;
  static constexpr double kPerspectiveStep = 0.04;

  // Rebuilds the transforms from a view.
  void SetUp(const BGRView& view);
  // World to device: x and y rounded, depth in z.
  BGRPoint3 Project(const BGRPoint3& world) const override;
  double GetScale() const { return scale_; }

  const BGRMatrix4& WorldToView() const { return m_; }

 private:
  BGRMatrix4 m_{};
  BGRMatrix4 n_{};
  double width_ = 0, height_ = 0, depthTwice_ = 0, perspective_ = 0, centreX_ = 0, centreY_ = 0, depthHalf_ = 0;
  double scale_ = 0;
};

// Sets up the projection of a paint in `context` from its graph's view, after the layout: a three-dimensional graph
// gets its view projection (made on first use), a flat one none, so that its points stay where they are. 0; -1
// when the context has no graph.
int bgrSetUpProjection(BGRPainterContext& context);

}  // namespace rp
