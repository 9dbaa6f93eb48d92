#pragma once
// Axis painting: the walls and floor of a three-dimensional plot box, the axis lines, grid lines, tic marks, the
// origin line and the labels of the three axes, as painter elements. The painters describe each part to a sink; the
// paint's sink makes the elements in the painter context, a test's sink records them.
//
// Coordinates are those of the plot layout (y grows downward); in three-dimensional graphs z is the depth from the
// front of the plot box, and the elements are projected when they are built.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/graph/axis_scale.h"
#include "engine/graph/painter_context.h"
#include "engine/graph/text.h"

namespace rp {

class BGRAxis;
class BGRExpressionAnchor;
class BGRGraph;
class BGRValue;

// Tags of axis elements: walls, grid and axis lines, and tics and the origin line.
inline constexpr std::int32_t kBgrAxisLineTag = 99999, kBgrAxisTicTag = -1;
// The clicked-object type of a wall: its owner answers.
inline constexpr int kBgrOwnerObjectType = 51;

// One axis label as its text element takes it.
struct BGRAxisLabel {
  std::unique_ptr<BGRValue> text;
  BGRPoint3 anchor;  // where the text is anchored (z in three-dimensional graphs)
  int boxLeft = 0, boxTop = 0, boxWidth = 0, boxHeight = 0;
  BGRAlignment alignment = BGRAlignment::Left;
  BGRAnchoring anchoring = BGRAnchoring::Top;
  std::vector<std::pair<int, int>> outline;  // five points of a rotated label's box; empty otherwise
};

// Where the axis painters put what they make. `owner` is the axis whose clicked-object type the element reports.
class BGRAxisElementSink {
 public:
  virtual ~BGRAxisElementSink() = default;
  // A line: three-dimensional from `from` to `to` when `threeD`, else flat between their x and y.
  virtual void AddLine(BGRAxis& owner, const BGRPoint3& from, const BGRPoint3& to, bool threeD, std::int32_t lineStyle,
                       std::int32_t tag) = 0;
  // A wall of the plot box: its frame with `frameStyle` over, when `shaded`, a shaded polygon (fill style 2).
  virtual void AddWall(BGRAxis& owner, const std::array<BGRPoint3, 4>& corners, std::int32_t frameStyle,
                       bool shaded) = 0;
  virtual void AddLabel(BGRAxis& owner, BGRAxisLabel label, bool threeD) = 0;
};

// The tic extents of an axis for coordinate c and direction d (+1 or -1, toward the labels), by tic type: inside
// and outside reach L one way or the other, straddle both ways, none not at all.
std::pair<int, int> bgrTicExtent(BGRTicType ticType, int length, int c, int d);
// The position of the log sub-tic for k (2-9) between `start` and `end`: start + round((end - start) * log10 k).
int bgrLogMinorTicPosition(int start, int end, int k);

// The painters of one paint of a graph.
class BGRAxisPainter {
 public:
  BGRAxisPainter(BGRGraph& graph, BGRAxisElementSink& sink, BGRExpressionAnchor* anchor,
                 const BGRProjection* projection);

  // The two passes: walls, floor and series grid before the data; lines, tics, grids and labels around them.
  void PaintBack();
  void PaintFront();

  // Each painter takes the plot rectangle and the front and back depth; those that answer give 0, or -1 for an
  // axis kind they do not serve.
  void PaintVerticalBack(BGRAxis& axis, int left, int right, int bottom, int top, int front, int depth);
  void PaintHorizontalBack(BGRAxis& axis, int left, int right, int bottom, int top, int front, int depth);
  int PaintSeriesBack(BGRAxis& axis, int left, int right, int bottom, int top, int front, int depth);
  // 1 when there is nothing to draw (no series, or no grid).
  int PaintSeriesGrid(BGRAxis& axis, int left, int right, int bottom, int top, int front, int depth);
  int PaintVertical(BGRAxis& axis, int left, int right, int bottom, int top, int front, int depth);
  int PaintHorizontal(BGRAxis& axis, int left, int right, int bottom, int top, int front, int depth);
  int PaintSeries(BGRAxis& axis, int left, int right, int bottom, int top, int front, int depth);

  // Whether the upright axis stands on the right edge, and the lying axis on the top edge.
  bool UprightOnRight() const { return uprightOnRight_; }
  bool LyingOnTop() const { return lyingOnTop_; }

 private:
  struct Plot {
    int left, right, bottom, top, front, depth;
  };
  // One axis' label walk along the plot, upright (y) or lying (x).
  struct Walk;

  Walk MakeWalk(BGRAxis& axis, const Plot& plot, bool upright, int labelWidth, int labelHeight) const;
  void SetRotation(Walk& walk, const BGRText& labels) const;
  void SetLyingRotation(Walk& walk, int halfLine) const;
  // How much the view shrinks the label boxes along the axis.
  double BoxScale(const Walk& walk) const;
  bool UsesCategoryPainter(const BGRAxis& axis) const;
  void AddLine(BGRAxis& owner, BGRPoint3 from, BGRPoint3 to, std::int32_t style, std::int32_t tag);
  void AddTic(BGRAxis& owner, BGRPoint3 from, BGRPoint3 to);
  void PaintLines(BGRAxis& axis, const Plot& plot, bool upright);
  void PaintNumbers(BGRAxis& axis, const Plot& plot, bool upright);
  void PaintCategories(BGRAxis& axis, const Plot& plot, bool upright);
  void PaintOriginLine(BGRAxis& axis, const Plot& plot, bool upright);
  void PaintTics(BGRAxis& axis, const Walk& walk, int at, double pitch, bool alongOrigin);
  void PaintGrid(BGRAxis& axis, const Walk& walk, int at, double pitch);
  void AddLabel(BGRAxis& axis, const Walk& walk, int at, double pitch, std::unique_ptr<BGRValue> text);
  // The origin position of a number axis that shows its origin line, along (start, end); none otherwise.
  bool OriginLineAt(const BGRAxis& axis, double start, double end, double& position) const;
  BGRAxis* Perpendicular(const BGRAxis& axis) const;
  int ObjectOffset() const;

  BGRGraph& graph_;
  BGRAxisElementSink& sink_;
  BGRExpressionAnchor* anchor_;
  const BGRProjection* projection_;
  bool threeD_;
  bool uprightOnRight_;
  bool lyingOnTop_;
};

// The two passes of a paint into `sink`, with the anchor that computes the labels and the view's projection
// (null in flat graphs).
void bgrPaintAxesBackTo(BGRGraph& graph, BGRAxisElementSink& sink, BGRExpressionAnchor* anchor,
                        const BGRProjection* projection);
void bgrPaintAxesFrontTo(BGRGraph& graph, BGRAxisElementSink& sink, BGRExpressionAnchor* anchor,
                         const BGRProjection* projection);

}  // namespace rp
