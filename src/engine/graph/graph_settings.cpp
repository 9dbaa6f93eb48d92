/*
 * Changes a graph's view and bar geometry within fixed ranges, and copies groups of settings from
 * one graph into another. The setters store through Clamp or ClampRatio, whose 0 or 1 they hand
 * on, and mark the graph dirty. The copies go through the same setters, so copied values meet the
 * same limits; ratios are stored as fractions and travel as whole percent through bgrRatioPercent.
 */
#include "engine/graph/graph_settings.h"

#include "engine/graph/axis.h"
#include "engine/graph/category_list.h"
#include "engine/graph/code_names.h"
#include "engine/graph/graph.h"
#include "engine/graph/legend.h"
#include "engine/graph/text.h"
#include "engine/graph/value.h"
#include "recordpane/graph.h"

namespace rp {
namespace {

// Stores `value` clamped into low..high: 0 when it was inside, 1 when clamped.
template <class T>
int Clamp(T& stored, std::int32_t value, std::int32_t low, std::int32_t high) {
  std::int32_t kept = value < low ? low : (value > high ? high : value);
  stored = static_cast<T>(kept);
  return kept == value ? 0 : 1;
}

// Stores percent / 100 clamped into low..high percent, as the ratio setters do: 0, or 1 when clamped.
int ClampRatio(double& ratio, std::int32_t percent, std::int32_t low, double lowRatio, std::int32_t high,
               double highRatio) {
  // The limits come both as percent and as ratio. With the depth limits, 700 is above 500 and
  // stores 5.0 with answer 1, while 250 stores 2.5 with answer 0.
  if (percent < low) {
    ratio = lowRatio;
    return 1;
  }
  if (percent > high) {
    ratio = highRatio;
    return 1;
  }
  ratio = percent / 100.0;
  return 0;
}

// Copies one text object's attributes into another through the exchange record, keeping its data type.
void CopyTextAttributes(BGRText& target, const BGRText& source) {
  BGRTextAttributes record{};
  source.GetDisplayAttributes(record);
  // The record points into the source, which stays as it is while the target takes it.
  target.SetDisplayAttributes(record, std::nullopt);
}

}  // namespace

int bgrSetElevation(BGRGraph& graph, std::int32_t degrees) {
  graph.MarkDirty();
  return Clamp(graph.elevation, degrees, -90, 90);
}

int bgrSetRotation(BGRGraph& graph, std::int32_t degrees) {
  graph.MarkDirty();
  return Clamp(graph.rotation, degrees, -90, 90);
}

int bgrSetPerspective(BGRGraph& graph, std::int32_t value) {
  graph.MarkDirty();
  return Clamp(graph.perspective, value, 1, 100);
}

int bgrSetDepth(BGRGraph& graph, std::int32_t percent) {
  graph.MarkDirty();
  // The comparison has to come before ClampRatio overwrites depthRatio. It uses the percent as
  // given, before clamping.
  if (percent / 100.0 != graph.depthRatio) graph.DropD3DChart();
  return ClampRatio(graph.depthRatio, percent, 10, 0.1, 500, 5.0);
}

int bgrSetGap(BGRGraph& graph, std::int16_t percent) {
  graph.DropD3DChart();
  graph.MarkDirty();
  return ClampRatio(graph.gapRatio, percent, 0, 0.0, 999, 9.99);
}

int bgrSetOverlap(BGRGraph& graph, std::int16_t percent) {
  if (graph.type != BGRGraphType::Bar && graph.type != BGRGraphType::Column) return -1;
  graph.MarkDirty();
  return ClampRatio(graph.overlapRatio, percent, 0, 0.0, 100, 1.0);
}

std::int32_t bgrRatioPercent(double ratio) {
  // The cast cuts off the fraction, so the half is added first: 0.29 * 100 comes out just below 29
  // in binary and would otherwise become 28.
  return static_cast<std::int32_t>(ratio * 100 + 0.5);
}

int bgrSetLegendByName(BGRGraph& graph, std::u16string_view name) {
  std::int32_t position = bgrCodeFromName(BGRCodeList::LegendPosition, name);
  // An unknown name leaves both the legend and the dirty mark untouched.
  if (position == kBgrNoCode) return -1;
  graph.legend->position = static_cast<BGRLegendPosition>(position);
  graph.MarkDirty();
  return 0;
}

void bgrCopyGraphSettings(BGRGraph& target, const BGRGraph& source) {
  // The type goes first, because bgrSetOverlap looks at the target's type: under the old type it
  // could refuse the overlap. When the new type is neither Bar nor Column, the target keeps its
  // own overlap.
  target.SetType(source.type);
  bgrSetGap(target, static_cast<std::int16_t>(bgrRatioPercent(source.gapRatio)));
  bgrSetOverlap(target, static_cast<std::int16_t>(bgrRatioPercent(source.overlapRatio)));
  CopyTextAttributes(target.legend->legendText, source.legend->legendText);
  CopyTextAttributes(target.title->OwnText(), source.title->Text());
  CopyTextAttributes(*target.pieLabelText, *source.pieLabelText);
  target.legend->position = source.legend->position;
  target.DropD3DChart();
  target.SetTitleText(source.TitleText());
  target.SetSeriesSort(source.seriesSort);
  target.Categories().SetSort(source.Categories().Sort());
  target.MarkDirty();
}

void bgrCopyViewSettings(BGRGraph& target, const BGRGraph& source) {
  bgrSetElevation(target, source.elevation);
  bgrSetRotation(target, source.rotation);
  bgrSetPerspective(target, source.perspective);
  bgrSetDepth(target, bgrRatioPercent(source.depthRatio));
  target.MarkDirty();
}

int bgrCopyAxisSettings(BGRGraph& target, const BGRGraph& source, std::int32_t selector) {
  BGRAxis* to = target.Axis(selector);
  BGRAxis* from = source.Axis(selector);
  if (to == nullptr || from == nullptr) return -1;
  bool wasPainted = target.painted;
  // The flag is down only while SetValues runs and then gets its earlier value back, so the copy
  // does not change whether the target counts as painted.
  target.painted = false;
  BGRAxisValues record{};
  from->GetValues(record);
  to->SetValues(record);
  target.painted = wasPainted;
  target.MarkDirty();
  return 0;
}

}  // namespace rp
