#pragma once
// Where the slices and labels of a pie stand. Each series is one ring (series 1 innermost, one series a full
// disc); each slice is a data point's share of its series' total, the slices of a ring running clockwise from
// twelve o'clock. The walk hands every slice and label, in the order the renderers make their elements, to a sink;
// it loads the expression anchor with each series and point on the way and reads the pie labels from it.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/graph/text.h"

namespace rp {

class BGRDataItem;
class BGRDisplayAttributes;
class BGRGraph;
class BGRValue;

// pi as the pie angles take it, and twelve o'clock.
inline constexpr double kBgrPiePi = 3.141592;
inline constexpr double kBgrPieTwelveOClock = 1.570796;

struct BGRPiePoint {
  std::int32_t x = 0, y = 0;
};

// The screen point at `angle` (radians) and `radius` from a centre: (cx - trunc(cos(a) * r - 0.5),
// cy - trunc(sin(a) * r - 0.5)).
BGRPiePoint bgrPiePoint(std::int32_t centreX, std::int32_t centreY, double angle, double radius);

// The ring radius that leaves room for the most exploded slice within `outer` (the plot's half size): outer^2 /
// (m + outer), m the largest reach of an exploded slice beyond its ring; 1.0 when `outer` is not positive.
double bgrGetPieRadius(const BGRGraph& graph, double outer);

struct BGRPieSlicePlacement {
  BGRDataItem* point = nullptr;
  std::int32_t series = 0, index = 0;
  // The slice's own centre (moved out along its middle angle when exploded); z and thickness in the 3D pie.
  std::int32_t centreX = 0, centreY = 0, z = 0, thickness = 0;
  std::int32_t radius = 0;
  double start = 0, end = 0;
  // The slice's copy of its point's look; a point without a colour of its own takes the palette colour of its
  // position and the half-bright shade of it.
  std::unique_ptr<BGRDisplayAttributes> attributes;
  std::int32_t orderKey = 0;
};

// A label of a slice (object type 2, its point) or of a ring (object type 1, index -1), with its leader line from
// the slice or ring to the label's anchor. In the 3D pie the leader starts at a point of the scene (x, y, z).
struct BGRPieLabelPlacement {
  std::int32_t series = 0, index = -1, objectType = 2;
  std::int32_t fromX = 0, fromY = 0, fromZ = 0;
  std::int32_t anchorX = 0, anchorY = 0;
  // The leader's order key; none for the rings' leaders of the 3D pie, drawn after every keyed shape.
  std::optional<std::int32_t> leaderKey = -1;
  // How the text stands at its anchor: left or right of it, and above it (bottom) or below it (top).
  BGRAlignment horizontal = BGRAlignment::Left;
  BGRAnchoring vertical = BGRAnchoring::Top;
  std::unique_ptr<BGRValue> text;
};

class BGRPieSink {
 public:
  virtual ~BGRPieSink() = default;
  virtual void Slice(BGRPieSlicePlacement& slice) = 0;
  virtual void Label(BGRPieLabelPlacement& label) = 0;
};

// The flat pie: rings of equal width, slices as wedges from their centres with key 99999, so that the inner
// rings, made later, paint over the middle of the outer ones. 0; 1 without series.
int bgrPlacePie2D(BGRGraph& graph, BGRPieSink& sink);
// The three-dimensional pie: rings of equal area stacked in depth, the outer ones deeper, each slice keyed by its
// depth.
void bgrPlacePie3D(BGRGraph& graph, BGRPieSink& sink);

}  // namespace rp
