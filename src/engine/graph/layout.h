#pragma once
// The layout of a graph's picture: ten rectangles (title, legend, the body left for the plot, the title and label
// bands of the three axes, and the plot area) in device units of the graph, rebuilt by every paint. Between paints
// it describes the last picture, for hit tests and outlines.
//
// The layout only divides space: what it needs to know of the texts (their measured sizes, the tick lengths of
// the axes) and the shrinking of automatically sized fonts come through BGRLayoutTexts, which the paint pipeline
// fills from the expression anchor.

#include <array>
#include <cstdint>
#include <functional>

namespace rp {

class BGRGraph;

namespace bgr_layout_area {
inline constexpr int kTitle = 0, kLegend = 1, kBody = 2, kHorizontalTitle = 3, kVerticalTitle = 4, kSeriesTitle = 5,
                     kHorizontalLabels = 6, kVerticalLabels = 7, kSeriesLabels = 8, kPlot = 9, kCount = 10;
}

// Status of a layout: 0 done; -1 the title could not be read or the legend position is unknown; 1001 no room
// for the plot.
inline constexpr int kBgrLayoutNoRoom = 1001;

struct BGRLayout {
  std::array<std::int32_t, bgr_layout_area::kCount> x{}, y{}, cx{}, cy{};

  void Clear() { *this = BGRLayout{}; }
  void SetArea(int area, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    x[area] = left;
    y[area] = top;
    cx[area] = width;
    cy[area] = height;
  }
};

// The texts whose size shapes the layout. Axis selectors are those of the graph: 0 series, 1 category, 2 value.
enum class BGRLayoutText { Title, HorizontalLabels, RotatedVerticalLabels, PieLabels };

class BGRLayoutTexts {
 public:
  virtual ~BGRLayoutTexts() = default;
  // Reads the computed title: false when it cannot be read.
  virtual bool ReadTitle() = 0;
  // Measures the title: false when measuring fails.
  virtual bool MeasureTitle(int& width, int& height) = 0;
  // The widest legend entry and the entry height.
  virtual void MeasureLegend(int& width, int& entryHeight) = 0;
  // The largest width and height of an axis' labels ((0, 0) when it shows none).
  virtual void MeasureAxisLabels(int selector, int& width, int& height) = 0;
  // The size of an axis' computed title: false when it cannot be read or measured.
  virtual bool MeasureAxisTitle(int selector, int& width, int& height) = 0;
  // The major tick length of an axis.
  virtual int TickLength(int selector) = 0;
  // The largest pie label.
  virtual void MeasurePieLabels(int& width, int& height) = 0;
  // Whether the horizontal labels' font is automatic and unrotated, or the vertical labels' font automatic and
  // turned a quarter either way.
  virtual bool HorizontalLabelsShrinkable(int selector) = 0;
  virtual bool VerticalLabelsShrinkable(int selector) = 0;
  // Shrinks an automatically sized font (bgrShrinkFontHeight) until the text's measure is within `limit`:
  // the title's and the horizontal labels' width, the rotated vertical labels' height, the pie labels' width.
  // Does nothing for a font that does not size itself.
  virtual void ShrinkToFit(BGRLayoutText text, int selector, int limit) = 0;
};

// How a shrink treats a negative (character) height: by its magnitude, or not at all.
enum class BGRShrinkMode { Magnitude, PositiveOnly };

// Moves `height` one unit toward zero at a time while `measure` answers more than `limit` and the height is 5 or
// more (by magnitude, or as it stands). Answers the last measure.
int bgrShrinkFontHeight(std::int32_t& height, BGRShrinkMode mode, int limit, const std::function<int()>& measure);

// Fills the graph's layout and its plot centre and size. 0, -1 or 1001.
[[nodiscard]] int bgrLayoutGraph(BGRGraph& graph, BGRLayoutTexts& texts);

// The three-dimensional adjustments of a laid-out graph other than a pie: the horizontal bands above the plot
// when the view is from below, the series bands left and the vertical bands right when it is from the right.
// `seriesTick` is the series axis' major tick length.
void bgrAdjust3DLayout(BGRGraph& graph, int seriesTick);

// Whether the back of the scene lies above its front (seen from above), or right of it (seen from the left).
// A flat graph: false.
bool bgrBackShiftsUp(const BGRGraph& graph);
bool bgrBackShiftsRight(const BGRGraph& graph);

}  // namespace rp
