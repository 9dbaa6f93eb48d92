#pragma once
// The axis object of a graph: the series axis (the depth axis of three-dimensional graphs), the category axis and
// the value axis. An axis holds the user's settings, the bounds and steps that scaling computes from the data
// before every paint, the text objects of its title and value labels, and the iterator over its labels.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/graph/axis_scale.h"
#include "engine/graph/display_attributes.h"
#include "engine/graph/text.h"

struct BGRAxisValues;

namespace rp {

class BGRExpressionAnchor;
class BGRGraph;
class BGRValue;
enum class BGRFamily;

class BGRAxis final : public BGRAxisScale, public BGRAttrObject {
 public:
  // A new axis of `graph` (whose family chooses the kind defaults) on the graph's group, with title and labels
  // copied from `defaultText`, and the default settings.
  BGRAxis(BGRGraph& graph, BGRAxisKind kind, std::shared_ptr<BGRDisplayAttributes> group, const BGRText& defaultText);
  // The copy for a copied graph: settings, bounds and texts; not the scaled divisions, step unit or tic lengths.
  BGRAxis(const BGRAxis& other, BGRGraph& graph);
  BGRAxis(const BGRAxis&) = delete;
  BGRAxis& operator=(const BGRAxis&) = delete;
  ~BGRAxis() override;

  // 9 series axis, 10 category axis, 11 value axis.
  int ClickedObjectType() const override;

  // Alignment, anchoring and rotation of the title and labels, and the data types, of the kind in `family`.
  void ApplyKindDefaults(BGRFamily family);

  // Changes the data type (none: the kind's default, Number on a value axis and on the category axis of a scatter
  // graph, else String), clearing the data that no longer fits (series: all series; category: series data and
  // categories; value: series data). 1 when unchanged; -1 refused; 0 done.
  int SetDataType(std::optional<BGRDataType> type);

  // All the settings at once: the record's bounds, rounding, divisions, styles, data type and unit, title and the
  // two text records.
  void SetValues(const ::BGRAxisValues& values);
  // Fills the record; the bounds only while automatic scaling is off. The title text stays owned by the axis.
  void GetValues(::BGRAxisValues& values) const;

  // The bounds of a date/time axis, on the label format. See the checks of each.
  int SetMinDateTime(const runtime::DateTime& value);
  int SetMaxDateTime(const runtime::DateTime& value);
  int SetMinMaxDateTime(const runtime::DateTime& minimum, const runtime::DateTime& maximum);
  // One bound typed as text: a number axis as the scale's setters; a date/time axis parses a new bound value
  // (-1 unreadable) that must stay below the maximum / above the minimum (-2); a text axis answers 1. 0 stored.
  int SetMinFromText(std::u16string_view text);
  int SetMaxFromText(std::u16string_view text);
  // The bounds from two texts by the data type: -1 / -2 the first / second text unreadable, -3 out of order;
  // -1 for a text axis.
  int SetMinMaxFromText(std::u16string_view minimum, std::u16string_view maximum);
  // The text of a bound, at most `capacity` - 1 units: a number axis writes it in the general number format, a
  // date/time axis through its label format (empty before a bound is set); nothing for a text axis.
  std::optional<std::u16string> BoundText(bool ofMax, std::int32_t capacity) const;

  // Scales the axis on the smallest and largest data values (either may be null). 0; 1 when automatic scaling
  // lacks a bound of a non-numeric axis; -2 / -3 / -4 no first series, no key, no category; -1 another type.
  int Scale(const BGRValue* dataMin, const BGRValue* dataMax);
  // The device position of a value: numbers by ValueToPosition, dates and times in the step unit.
  std::int32_t DateTimeToPosition(std::int32_t start, std::int32_t end, const BGRValue* value) const;

  // The label walk through the anchor. Each step answers 0 when a new label stands in `currentLabel`; the
  // wrappers hand a copy of it to the caller. First: -1 nothing to label, -2 no anchor. Next: -1 at the end, -2
  // no anchor. Previous (number axes only): -1 at the end, -2 no label yet, -3 not a number axis, -4 a category
  // axis outside scatter graphs, -5 no anchor.
  [[nodiscard]] int FirstLabel(BGRExpressionAnchor* anchor);
  [[nodiscard]] int NextLabel(BGRExpressionAnchor* anchor);
  [[nodiscard]] int PreviousLabel(BGRExpressionAnchor* anchor);
  [[nodiscard]] int GetFirstLabel(BGRExpressionAnchor* anchor, std::unique_ptr<BGRValue>& label);
  [[nodiscard]] int GetNextLabel(BGRExpressionAnchor* anchor, std::unique_ptr<BGRValue>& label);
  int GetPreviousLabel(BGRExpressionAnchor* anchor, std::unique_ptr<BGRValue>& label);
  void EndLabels();
  // The largest width and height of the labels. 1 (0, 0) when the axis shows none; else 0.
  int MeasureLabels(BGRExpressionAnchor* anchor, int& width, int& height);

  // Whether the labels are numbers: the value axis, and the category axis of a scatter graph, of type number.
  bool IsNumberAxis() const;

  BGRGraph* graph = nullptr;
  std::unique_ptr<BGRValue> title;  // a text value on an owned copy of the default text object
  std::shared_ptr<BGRText> labelText;
  std::unique_ptr<BGRValue> currentLabel;  // the label last made by the walk
  std::unique_ptr<BGRValue> stepValue;     // the walk's working value
  std::uint16_t labelValueColumn = 0, labelComputeColumn = 0;
  // Tick lengths in device units, set from the graph's height by every paint.
  std::int32_t majorTickLength = 0, minorTickLength = 0;
  std::unique_ptr<BGRValue> minValue, maxValue;

 private:
  int ScaleNonNumeric(const BGRValue* dataMin, const BGRValue* dataMax);
  int ScaleDateTime(const BGRValue* dataMin, const BGRValue* dataMax);
  void ScaleDateCategories();
  int ReadLabel(BGRExpressionAnchor& anchor);
  // A walk in fine steps, or in steps that no longer move a huge value, ends where a picture of the graph's size
  // could not show more labels: each direction stops after this many.
  std::uint32_t WalkLimit() const;

  std::uint32_t labelsBelow = 0;  // the labels the downward walk has made since the first
};

// Font heights of the axis texts that size themselves: the title and labels, or the labels by a factor.
void bgrSetAxisTextHeight(BGRAxis& axis, std::int16_t height);
void bgrScaleAxisLabelHeight(BGRAxis& axis, double factor);
// Measures the axis title as the anchor computes it. -1 without anchor or value.
int bgrMeasureAxisTitle(BGRAxis& axis, BGRExpressionAnchor* anchor, int& width, int& height);

}  // namespace rp
