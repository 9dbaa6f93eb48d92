#pragma once
// A series of a graph: its name and key, its look and line, its marker, and its data points. Point i belongs to
// category i of the graph, except in Scatter graphs, where each point carries its own x value.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/graph/data_item.h"
#include "engine/graph/display_attributes.h"
#include "engine/graph/line_type.h"
#include "engine/graph/slot_array.h"

namespace rp {

class BGRGraph;
class BGRStringValue;
class BGRText;
class BGRValue;

// The prefix that makes an overlay series: "@OVERLAY" and a tab, in any letter case.
inline constexpr std::u16string_view kBgrOverlayPrefix = u"@OVERLAY\t";
// Whether a name carries the overlay prefix.
bool bgrHasOverlayPrefix(std::u16string_view name);
// The name without the overlay prefix.
std::u16string_view bgrNameWithoutOverlayPrefix(std::u16string_view name);

class BGRSeries final : public BGRAttrObject {
 public:
  // A series named `name` (the overlay prefix removed) at `position`, borrowing the graph's look.
  BGRSeries(BGRGraph& graph, std::u16string_view name, std::int32_t position);
  // The copy of `source` into `graph` at `position`, with every point.
  BGRSeries(const BGRSeries& source, BGRGraph& graph, std::int32_t position);
  ~BGRSeries() override;

  int ClickedObjectType() const override { return 1; }

  // Whether `name` names this series: both names without their overlay prefix, compared exactly and whole.
  bool NameMatches(std::u16string_view name) const;
  int SetName(const char16_t* name);
  // Stores the text in the series' key.
  int SetLabel(std::u16string_view text);
  // The line type and marker that the graph's family gives the series at `position`.
  void SetUp(std::int32_t position);
  // 1 in the families without overlays (the flag becomes 0); else stores the flag, and an overlay draws as a solid
  // line with the marker of its position; 0.
  int SetOverlay(bool flag, std::int32_t position);
  // 0; -1 for 77; -2 for a number without a marker bitmap. The same number changes nothing.
  int SetMarker(std::int32_t number);
  // Point the marker at a named bitmap (marker 77), or with null drop it (marker 0).
  void SetMarkerByName(const char16_t* name);
  std::int32_t SetTransparency(std::int32_t value);
  std::int32_t SetLabelling(std::int32_t flag);

  // Data points; positions are 1-based.
  std::int32_t PointCount() const { return points.Count(); }
  BGRDataItem* Point(std::int32_t n) const { return points.At(n); }
  // The point at n, made (null, borrowing the series' look) when missing. Null for n < 1.
  BGRDataItem* PointMade(std::int32_t n);
  std::int32_t InsertEmptyItem(std::int32_t n);
  std::int32_t SetItem(std::int32_t n, std::u16string_view category, double y);
  std::int32_t SetItemXY(std::int32_t n, double x, double y);
  std::int32_t SetItemValues(std::int32_t n, const BGRValue* x, const BGRValue* y);
  std::int32_t InsertItem(std::int32_t n, std::u16string_view category, double y);
  std::int32_t InsertItemXY(std::int32_t n, double x, double y);
  std::int32_t InsertItemValues(std::int32_t n, const BGRValue* x, const BGRValue* y);
  int DeleteItem(std::int32_t n);
  int MakeItemNull(std::int32_t n);
  int SwapItems(std::int32_t a, std::int32_t b) { return points.Swap(a, b); }
  void DeleteAllItems();
  // A point's own transparency and labelling, or the series' where the point holds -1. -1 without a point.
  int ItemTransparency(std::int32_t n, std::int32_t& out) const;
  int ItemLabelling(std::int32_t n, std::int32_t& out) const;
  // Stores 1 for any non-zero flag, else 0. -1 without a point.
  int SetItemLabelling(std::int32_t n, std::int32_t flag);
  // The point follows the series again. -1 without a point.
  int ResetItemTransparency(std::int32_t n);
  int ResetItemLabelling(std::int32_t n);

  // The marker number point n draws with: its own, the series' for 88, 99 without a point.
  std::int32_t ItemMarker(std::int32_t n) const;
  // The line-type word point n draws with; 99 without a point.
  std::int32_t ItemLineType(std::int32_t n) const;

  // The number of point n: 0.0 without a point or value, the position itself for a value without a number.
  double ItemNumber(std::int32_t n) const;
  double Sum() const;
  double NegativeSum() const;
  double Total() const;  // the sum of the positive finite numbers
  // The base of the shares of a pie ring: each positive finite number over their total. The total is counted at
  // a scale at which it stays finite, should the numbers themselves sum beyond the largest double.
  struct ShareBase {
    double scale = 1.0, total = 0.0;
    double ShareOf(double number) const { return number * scale / total; }
  };
  ShareBase Shares() const;
  // The extreme y (or x) values by the value order; the first wins ties. Null when none.
  const BGRValue* MinY() const;
  const BGRValue* MaxY() const;
  const BGRValue* MinNonNegativeY() const;
  const BGRValue* MinX() const;
  const BGRValue* MaxX() const;
  const BGRValue* MinNonNegativeX() const;

  BGRGraph& Graph() const { return *graph_; }

  std::u16string name;
  std::unique_ptr<BGRStringValue> key;
  std::shared_ptr<BGRText> labelText;
  std::int32_t marker = bgr_marker::kNone;
  std::u16string markerName;
  std::int32_t lineType = bgr_line_style::kNone;
  std::shared_ptr<BGRDisplayAttributes> lineAttributes;
  bool ownsLineAttributes = false;
  bool overlay = false;
  BGRSlotArray<BGRDataItem> points;
  std::int32_t transparency = 0;
  std::int32_t labelling = 0;

 private:
  BGRGraph* graph_;
};

// The series list of a graph.

// Creates a series (see the exported BGR_CreateSeries): the position used, the existing position
// for a name already there, -1 for a negative position.
std::int32_t bgrCreateSeries(BGRGraph& graph, const char16_t* name, std::int32_t position);
// -1 when there is no series at the position; else destroys it and recolours the rest. 0.
int bgrDestroySeries(BGRGraph& graph, std::int32_t position);
// The first position whose series matches `name`; -1 when none.
std::int32_t bgrFindSeriesByName(const BGRGraph& graph, std::u16string_view name);
// Every series takes the palette colour of its position and its set-up again.
void bgrRecolorSeries(BGRGraph& graph);
// The overlay series at the head of the list.
std::int32_t bgrCountOverlaySeries(const BGRGraph& graph);
// The larger of the category count and the longest series.
std::int32_t bgrGetMaxDataCount(const BGRGraph& graph);
// The series order of a graph's series sort: the names without overlay prefix, without regard to case.
int bgrCompareSeriesByName(const BGRGraph& graph, const BGRSeries& a, const BGRSeries& b);

// Transparency and labelling by position (series 1-based, point 1-based), for the script functions and the
// host's graph interface. A point holding -1 follows its series.
// 0 with the series' value; -1 without a series or an out-pointer.
int bgrGetSeriesTransparency(const BGRGraph& graph, std::int32_t series, std::int32_t* out);
int bgrGetSeriesLabelling(const BGRGraph& graph, std::int32_t series, std::int32_t* out);
// -1 without a series; else the value stored. A point whose transparency differs from the series' old value
// follows the series from now on; every point's labelling follows the series.
std::int32_t bgrSetSeriesTransparency(BGRGraph& graph, std::int32_t series, std::int32_t value);
std::int32_t bgrSetSeriesLabelling(BGRGraph& graph, std::int32_t series, std::int32_t flag);
// The point's flag (0 or 1), or the series' where it holds -1: 0; -1 without an out-pointer or a point, -2
// without a series.
int bgrGetItemLabelling(const BGRGraph& graph, std::int32_t series, std::int32_t point, std::int32_t* out);
// Stores 1 for any non-zero flag, else 0: 0; -1 without a series or a point.
int bgrSetItemLabelling(BGRGraph& graph, std::int32_t series, std::int32_t point, std::int32_t flag);
// The point follows its series again: 0; -1 without a series or a point.
int bgrResetItemTransparency(BGRGraph& graph, std::int32_t series, std::int32_t point);
int bgrResetItemLabelling(BGRGraph& graph, std::int32_t series, std::int32_t point);

// The palette colour, from index `start` on over one round of the palette, that the fewest other series (and the
// graph's own foreground and background) use: the first unused one, else the first of the least used.
std::uint32_t bgrLeastUsedSeriesColor(const BGRGraph& graph, const BGRSeries& series, std::int32_t start);

// Extremes and sums over every series of a graph.
const BGRValue* bgrGraphMinY(const BGRGraph& graph);
const BGRValue* bgrGraphMaxY(const BGRGraph& graph);
const BGRValue* bgrGraphMinNonNegativeY(const BGRGraph& graph);
const BGRValue* bgrGraphMinX(const BGRGraph& graph);
const BGRValue* bgrGraphMaxX(const BGRGraph& graph);
const BGRValue* bgrGraphMinNonNegativeX(const BGRGraph& graph);
const BGRValue* bgrFirstSeriesKey(const BGRGraph& graph);
const BGRValue* bgrLastSeriesKey(const BGRGraph& graph);
double bgrGraphMinStackedSum(const BGRGraph& graph);
double bgrGraphMaxStackedSum(const BGRGraph& graph);
double bgrGraphMaxCategorySum(const BGRGraph& graph);

}  // namespace rp
