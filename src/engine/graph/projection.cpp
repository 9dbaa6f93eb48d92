// The three-dimensional view's transforms, in the row-vector convention: a point is (x, y, z, 1) times a matrix.

#include "engine/graph/projection.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/graph/graph.h"
#include "engine/graph/layout.h"

namespace rp {

namespace {

BGRMatrix4 Identity() {
  BGRMatrix4 m{};
  for (int i = 0; i < 4; ++i) m[i][i] = 1.0;
  return m;
}

BGRMatrix4 Diagonal(double a, double b, double c) {
  BGRMatrix4 m = Identity();
  m[0][0] = a;
  m[1][1] = b;
  m[2][2] = c;
  return m;
}

// The offsets go in the last row, where the row-vector product adds them through the point's
// fourth component, 1.
BGRMatrix4 Translation(double a, double b, double c) {
  BGRMatrix4 m = Identity();
  m[3] = {a, b, c, 1.0};
  return m;
}

// Each row is the image of one axis: for a positive e, y leans toward z and z toward -y.
BGRMatrix4 RotationX(double e) {
  BGRMatrix4 m = Identity();
  m[1] = {0, std::cos(e), std::sin(e), 0};
  m[2] = {0, -std::sin(e), std::cos(e), 0};
  return m;
}

BGRMatrix4 RotationY(double r) {
  BGRMatrix4 m = Identity();
  m[0] = {std::cos(r), 0, std::sin(r), 0};
  m[2] = {-std::sin(r), 0, std::cos(r), 0};
  return m;
}

// With row vectors the product applies a first and b second, so swapping the arguments gives
// another transform.
BGRMatrix4 Multiply(const BGRMatrix4& a, const BGRMatrix4& b) {
  BGRMatrix4 product{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) product[i][j] += a[i][k] * b[k][j];
  return product;
}

std::array<double, 4> Transform(const std::array<double, 4>& p, const BGRMatrix4& m) {
  std::array<double, 4> out{};
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < 4; ++k) out[j] += p[k] * m[k][j];
  return out;
}

}  // namespace

// Reads the plot width from the layout, so the layout must be done first; a width of 400 at ratio
// 0.25 gives trunc(100.5) = 100.
std::int32_t bgrDepthPixels(const BGRGraph& graph) {
  return static_cast<std::int32_t>(std::trunc(graph.layout.cx[bgr_layout_area::kPlot] * graph.depthRatio + 0.5));
}

BGRView bgrViewOf(const BGRGraph& graph) {
  BGRView view;
  view.bodyWidth = graph.layout.cx[bgr_layout_area::kBody];
  view.bodyHeight = graph.layout.cy[bgr_layout_area::kBody];
  view.depthPixels = bgrDepthPixels(graph);
  view.centreX = graph.plotCentreX;
  view.centreY = graph.plotCentreY;
  view.elevation = graph.elevation;
  view.rotation = graph.rotation;
  view.perspective = graph.perspective;
  view.notPie = !graph.IsPie();
  return view;
}

void BGRViewProjection::SetUp(const BGRView& view) {
  m_ = Identity();
  width_ = view.bodyWidth;
  height_ = view.bodyHeight;
  depthTwice_ = 2.0 * view.depthPixels;
  centreX_ = view.centreX;
  centreY_ = view.centreY;
  depthHalf_ = view.depthPixels * 0.5;
  // The elevation turns the scene down toward the viewer, hence its sign is reversed.
  const double e = -view.elevation * kRadiansPerDegree;
  const double r = view.rotation * kRadiansPerDegree;

  scale_ = kDefaultScale;
  if (view.notPie) {
    // Taking the larger of both sign combinations gives the turned extent whichever way the scene
    // is tilted.
    const double a = std::max(std::fabs(std::sin(e) * depthTwice_ + std::cos(e) * height_),
                              std::fabs(std::sin(e) * depthTwice_ - std::cos(e) * height_));
    // The margin lets the scene overshoot a little before it shrinks: with a height of 400, an
    // extent of 500 gives 1.04 and leaves the default 0.8 in force, while 800 gives 0.65.
    const double s1 = a <= height_ ? 1.0 : height_ / a * kFitMargin;
    const double b = std::max(std::fabs(std::cos(r) * width_ + std::sin(r) * depthTwice_),
                              std::fabs(std::cos(r) * width_ - std::sin(r) * depthTwice_));
    const double s2 = b <= width_ ? 1.0 : width_ / b * kFitMargin;
    scale_ = std::min({kDefaultScale, s1, s2});
  }
  // A perspective of 0 selects full strength, the same as 25; 5 gives 0.2.
  perspective_ = view.perspective == 0 ? 1.0 : view.perspective * kPerspectiveStep;

  const BGRMatrix4 flip = Diagonal(1.0, -1.0, 1.0);
  // Kept apart from m_ because Project shrinks x and y between the two, while the origin still
  // lies at the plot centre.
  n_ = Multiply(flip, Translation(centreX_, centreY_, 0));
  // Each later product puts its matrix in front, so a point meets them in reverse: centred,
  // flipped, scaled, turned about x, then about y.
  m_ = Multiply(RotationX(e), RotationY(r));
  m_ = Multiply(Diagonal(scale_, scale_, scale_), m_);
  m_ = Multiply(flip, m_);
  m_ = Multiply(Translation(-centreX_, -centreY_, -depthHalf_), m_);
}

BGRPoint3 BGRViewProjection::Project(const BGRPoint3& world) const {
  const std::array<double, 4> v = Transform({world.x, world.y, world.z, 1.0}, m_);
  // A scene without depth has no perspective to shrink by.
  const double f = depthTwice_ == 0 ? 0.0 : (v[2] + depthHalf_) / depthTwice_ * perspective_;
  // With 100 depth pixels and strength 0.2, a view z of 50 gives f = 100 / 200 * 0.2 = 0.1, q =
  // 1.2 and k of about 0.83. Points with q below 1 keep their size instead of growing.
  const double q = 2.0 * f + 1.0;
  const double k = q >= 1.0 ? 1.0 / q : 1.0;
  const std::array<double, 4> device = Transform({v[0] * k, v[1] * k, v[2], v[3]}, n_);
  return {std::trunc(device[0] + 0.5), std::trunc(device[1] + 0.5), std::trunc(device[2] + 0.5)};
}

int bgrSetUpProjection(BGRPainterContext& context) {
  const BGRGraph* graph = context.Graph();
  if (!graph) return -1;
  if (graph->is3D == 0) {
    context.projection.reset();
    return 0;
  }
  // The cast yields null for an absent projection and for one of another type; both are replaced
  // below.
  auto* view = dynamic_cast<BGRViewProjection*>(context.projection.get());
  if (!view) {
    auto made = std::make_unique<BGRViewProjection>();
    view = made.get();
    context.projection = std::move(made);
  }
  // SetUp assigns every field, so a reused projection keeps nothing from the previous paint.
  view->SetUp(bgrViewOf(*graph));
  return 0;
}

}  // namespace rp
