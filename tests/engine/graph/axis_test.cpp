// The axis object inside a graph: kind defaults, data-type changes, scaling on data values, the label walk through
// the expression anchor, and the settings record.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/graph/axis.h"
#include "engine/graph/category_list.h"
#include "engine/graph/expression_anchor.h"
#include "engine/graph/graph.h"
#include "engine/graph/legend.h"
#include "engine/graph/series.h"
#include "engine/graph/value.h"
#include "recordpane/graph.h"
#include "support/graph_echo_anchor.h"

namespace rp {
namespace {

// Returns the labels in ascending order, although the walk may begin in the middle. On an axis
// from -50 to 100 the upward half gives 0, 50, 100, and the downward half then puts -50 in front.
// If the first label cannot be had, the list stays empty.
std::vector<std::u16string> Labels(BGRAxis& axis, BGRExpressionAnchor* anchor) {
  std::vector<std::u16string> labels;
  std::unique_ptr<BGRValue> label;
  for (int step = axis.GetFirstLabel(anchor, label); step == 0; step = axis.GetNextLabel(anchor, label)) {
    labels.push_back(label->ToText(100));
  }
  // The upward loop has run past the last label, so the walk is started again to go down from the
  // first one. That first label is already in the list and is not added twice.
  if (axis.GetFirstLabel(anchor, label) == 0) {
    while (axis.GetPreviousLabel(anchor, label) == 0) labels.insert(labels.begin(), label->ToText(100));
  }
  // Ends the walk held by the axis; stepping on afterwards is answered with -2 until a new first
  // label is asked for.
  axis.EndLabels();
  return labels;
}

TEST(GraphAxis, KindDefaultsFollowTheFamily) {
  BGRGraph graph(nullptr, 0, 400, 300);  // a Column graph
  BGRAxis& values = *graph.valueAxis;
  BGRAxis& categories = *graph.categoryAxis;
  EXPECT_EQ(values.dataType, BGRDataType::Number);
  EXPECT_EQ(values.max, 100);
  EXPECT_EQ(values.originLine, BGRAxisLine::Solid);
  EXPECT_EQ(values.labelText->alignment, BGRAlignment::Right);  // upright
  EXPECT_EQ(values.title->Text().font.escapement, 900);
  EXPECT_EQ(categories.dataType, BGRDataType::String);
  EXPECT_EQ(categories.shadeBackEdge, 1u);
  EXPECT_EQ(categories.labelText->alignment, BGRAlignment::Centre);
  EXPECT_EQ(graph.seriesAxis->labelText->verticalAnchoring, BGRAnchoring::Baseline);
  EXPECT_EQ(values.ClickedObjectType(), 11);
  EXPECT_EQ(values.labelText->attributes->Color(BGRColourRole::Background), 0x20000000u);

  // Changing the type applies the defaults again to the existing axes, so the two swap roles: the
  // value axis loses its turned title and its right-aligned labels, and the category axis takes
  // the turned title.
  graph.SetType(BGRGraphType::Bar);  // horizontal bars: the value axis lies across
  EXPECT_EQ(values.labelText->alignment, BGRAlignment::Centre);
  EXPECT_EQ(values.title->Text().font.escapement, 0);
  EXPECT_EQ(categories.title->Text().font.escapement, 900);

  // A Scatter graph measures along both axes, so its category axis turns to numbers, and its label
  // text has to follow to the same data type.
  graph.SetType(BGRGraphType::Scatter);
  EXPECT_EQ(categories.dataType, BGRDataType::Number);
  EXPECT_EQ(categories.labelText->dataType, BGRDataType::Number);
  EXPECT_EQ(graph.legend->legendText.displayExpression, u"series");
  graph.SetType(BGRGraphType::Pie);
  EXPECT_EQ(graph.legend->legendText.displayExpression, u"category");

  // The field is written directly to get past SetType, so that bgrApplyTypeDefaults itself meets
  // the unknown type.
  graph.type = static_cast<BGRGraphType>(17);  // a number that names no type
  EXPECT_EQ(bgrApplyTypeDefaults(graph), -1);
}

TEST(GraphAxis, DataTypeChangesClearWhatNoLongerFits) {
  BGRGraph graph(nullptr, 0, 400, 300);
  ASSERT_EQ(bgrCreateSeries(graph, u"Nord", 0), 1);
  graph.Series(1)->SetItem(0, u"Äpfel", 5);
  graph.Series(1)->SetItem(0, u"Birnen", 7);
  ASSERT_EQ(graph.categories->Count(), 2);

  // 1 means that the axis already has this type and nothing changes, -1 that the type is refused
  // here, and 0 that it was changed. Only a real change clears data: the points of the series go,
  // because they held numbers, while the two categories stay.
  EXPECT_EQ(graph.valueAxis->SetDataType(BGRDataType::Number), 1);
  EXPECT_EQ(graph.valueAxis->SetDataType(BGRDataType::String), -1);
  EXPECT_EQ(graph.valueAxis->SetDataType(BGRDataType::Time), 0);
  EXPECT_EQ(graph.Series(1)->PointCount(), 0);
  EXPECT_EQ(graph.categories->Count(), 2);
  EXPECT_EQ(graph.valueAxis->labelText->format, u"[TIME]");
  EXPECT_EQ(graph.valueAxis->roundToUnit, BGRRoundUnit::Default);
  // No type given means the default of the axis, and the label format and rounding unit return
  // with it.
  EXPECT_EQ(graph.valueAxis->SetDataType(std::nullopt), 0);  // the default is number again
  EXPECT_EQ(graph.valueAxis->labelText->format, u"[General]");
  EXPECT_EQ(graph.valueAxis->roundToUnit, BGRRoundUnit::Units);

  // On the category axis it is the categories that no longer fit the new type, so they are the
  // ones cleared. The series axis refuses a change, and its series remain.
  EXPECT_EQ(graph.categoryAxis->SetDataType(BGRDataType::Date), 0);
  EXPECT_EQ(graph.categories->Count(), 0);
  EXPECT_EQ(graph.seriesAxis->SetDataType(BGRDataType::Number), -1);
  EXPECT_EQ(graph.SeriesCount(), 1);

  graph.SetType(BGRGraphType::Pie);
  EXPECT_EQ(graph.valueAxis->SetDataType(BGRDataType::DateTime), -1);
  graph.SetType(BGRGraphType::Scatter);
  EXPECT_EQ(graph.categoryAxis->SetDataType(BGRDataType::String), -1);
}

TEST(GraphAxis, ScalingOnDataValues) {
  BGRGraph graph(nullptr, 0, 400, 300);
  // The values share one text object through a shared pointer.
  auto numbers = std::make_shared<BGRText>();
  BGRNumberValue low(numbers, -40), high(numbers, 95);
  // The same range as in the plain scaling tests, -40 to 95, now handed over as value objects, so
  // the bounds must again be -50 and 100.
  EXPECT_EQ(graph.valueAxis->Scale(&low, &high), 0);
  EXPECT_EQ(graph.valueAxis->min, -50);
  EXPECT_EQ(graph.valueAxis->max, 100);

  // The category axis of a Column graph starts at the first category.
  BGRAxis& categories = *graph.categoryAxis;
  EXPECT_EQ(categories.Scale(nullptr, nullptr), 1);
  BGRStringValue a(numbers, u"a");
  // Without a category there is nothing to start at, hence -4. Once one exists the call succeeds,
  // and the minimum is that category and not the value "a" that was passed in.
  EXPECT_EQ(categories.Scale(&a, &a), -4);
  graph.categories->InsertText(u"Zürich", 0, true);
  EXPECT_EQ(categories.Scale(&a, &a), 0);
  ASSERT_NE(categories.minValue, nullptr);
  EXPECT_EQ(*categories.minValue->GetText(), u"Zürich");
  EXPECT_EQ(graph.seriesAxis->Scale(&a, &a), -2);

  // A date value axis on a Line graph.
  graph.SetType(BGRGraphType::Line);
  ASSERT_EQ(graph.valueAxis->SetDataType(BGRDataType::Date), 0);
  runtime::DateTime first, last;
  runtime::shDateTimeBuild(first, 1990, 5, 10, runtime::kNoTime, 0, 0, 0);
  runtime::shDateTimeBuild(last, 2010, 2, 1, runtime::kNoTime, 0, 0, 0);
  BGRDateTimeValue from(numbers, &first), to(numbers, &last);
  EXPECT_EQ(graph.valueAxis->Scale(&from, &to), 0);
  // 1990-05-10 to 2010-02-01 becomes 1990 to 2015 in 5 divisions of five years. The stored year
  // counts from 1900, so 115 is 2015.
  EXPECT_EQ(graph.valueAxis->stepUnit, BGRRoundUnit::Years);
  EXPECT_EQ(graph.valueAxis->divisions, 5);
  runtime::DateTime bound;
  graph.valueAxis->maxValue->GetDateTime(bound);
  EXPECT_EQ(bound.year, 115);
  // Those 25 years hold 25 * 365 days and 6 leap days, 9131 in all, so a length of 9131 gives one
  // unit a day. 10 May is 120 + 9 = 129 days after 1 January.
  EXPECT_EQ(graph.valueAxis->DateTimeToPosition(0, 9131, &from), 129);  // by days from 1990-01-01 to 2015-01-01
}

TEST(GraphAxis, LabelsAreReadThroughTheAnchor) {
  BGRGraph graph(nullptr, 0, 400, 300);
  BGRAxis& values = *graph.valueAxis;
  auto numbers = std::make_shared<BGRText>();
  BGRNumberValue low(numbers, -40), high(numbers, 95);
  values.Scale(&low, &high);

  std::unique_ptr<BGRValue> label;
  // Label texts are computed by the anchor, so without one even the first label is refused.
  EXPECT_EQ(values.GetFirstLabel(nullptr, label), -2);
  EchoAnchor anchor;
  EXPECT_EQ(Labels(values, &anchor), (std::vector<std::u16string>{u"-50", u"0", u"50", u"100"}));
  EXPECT_EQ(values.PreviousLabel(&anchor), -2);  // the walk was ended

  bgrCreateSeries(graph, u"Nord", 0);
  bgrCreateSeries(graph, u"Süd", 0);
  graph.seriesAxis->Scale(&low, &high);
  EXPECT_EQ(Labels(*graph.seriesAxis, &anchor), (std::vector<std::u16string>{u"1:Nord", u"2:Süd"}));
  // A series axis is walked forward only. Going back is answered with -3 even while the walk is
  // open, unlike the -2 of a walk that has ended, so the downward half of Labels adds nothing for
  // it.
  ASSERT_EQ(graph.seriesAxis->FirstLabel(&anchor), 0);
  EXPECT_EQ(graph.seriesAxis->PreviousLabel(&anchor), -3);

  // Starting at -1 shows that the zeros are really written when the axis has no primary line, and
  // are not left over from the caller.
  int width = -1, height = -1;
  values.primaryLine = BGRAxisLine::None;
  EXPECT_EQ(values.MeasureLabels(&anchor, width, height), 1);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  values.primaryLine = BGRAxisLine::Solid;
  EXPECT_EQ(values.MeasureLabels(&anchor, width, height), 0);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
}

TEST(GraphAxis, DateLabelsStepInTheScaledUnit) {
  BGRGraph graph(nullptr, 0, 400, 300);
  graph.SetType(BGRGraphType::Line);
  BGRAxis& values = *graph.valueAxis;
  ASSERT_EQ(values.SetDataType(BGRDataType::Date), 0);
  runtime::DateTime first, last;
  runtime::shDateTimeBuild(first, 2001, 1, 10, runtime::kNoTime, 0, 0, 0);
  runtime::shDateTimeBuild(last, 2001, 7, 20, runtime::kNoTime, 0, 0, 0);
  auto text = std::make_shared<BGRText>();
  BGRDateTimeValue from(text, &first), to(text, &last);
  values.Scale(&from, &to);  // months, 2001-01-01 to 2001-08-01
  EchoAnchor anchor;
  const std::vector<std::u16string> labels = Labels(values, &anchor);
  // A label stands at the first of each month from January to August, both bounds included, which
  // makes eight.
  ASSERT_EQ(labels.size(), 8u);
  EXPECT_NE(labels.front(), labels.back());
}

TEST(GraphAxis, AutomaticFontHeightsOfTheAxisTexts) {
  BGRGraph graph(nullptr, 0, 400, 300);
  BGRAxis& values = *graph.valueAxis;
  bgrSetAxisTextHeight(values, -14);
  EXPECT_EQ(values.title->Text().font.height, -14);
  EXPECT_EQ(values.labelText->font.height, -14);
  bgrScaleAxisLabelHeight(values, 0.5);
  EXPECT_EQ(values.labelText->font.height, -6);  // trunc(-7 + 0.5)
  // Without autosize the label text keeps its height of -6 through both calls, while the title
  // still follows to -30.
  values.labelText->autosize = 0;
  bgrScaleAxisLabelHeight(values, 2);
  bgrSetAxisTextHeight(values, -30);
  EXPECT_EQ(values.labelText->font.height, -6);
  EXPECT_EQ(values.title->Text().font.height, -30);
  int width = 0, height = 0;
  EXPECT_EQ(bgrMeasureAxisTitle(values, nullptr, width, height), -1);
}

TEST(GraphAxis, DateLabelWalkStopsWhereNoPictureCouldShowMore) {
  BGRGraph graph(nullptr, 0, 40, 30);
  graph.SetType(BGRGraphType::Line);
  BGRAxis& values = *graph.valueAxis;
  ASSERT_EQ(values.SetDataType(BGRDataType::DateTime), 0);
  // A step of one second over twenty years would be 7305 * 86400, more than 631 million labels, so
  // the walk must stop by itself. It stops at 70, which equals the 40 and 30 of this small graph
  // added together.
  values.roundTo = 1;
  values.roundToUnit = BGRRoundUnit::Seconds;
  runtime::DateTime first, last;
  runtime::shDateTimeBuild(first, 1990, 1, 1, 0, 0, 0, 0);
  runtime::shDateTimeBuild(last, 2010, 1, 1, 0, 0, 0, 0);
  auto text = std::make_shared<BGRText>();
  BGRDateTimeValue from(text, &first), to(text, &last);
  values.Scale(&from, &to);
  EchoAnchor anchor;
  EXPECT_EQ(Labels(values, &anchor).size(), 70u);
}

TEST(GraphAxis, DateBoundsAndTheSettingsRecord) {
  BGRGraph graph(nullptr, 0, 400, 300);
  BGRAxis& values = *graph.valueAxis;
  runtime::DateTime early, late;
  runtime::shDateTimeBuild(early, 2001, 3, 15, runtime::kNoTime, 0, 0, 0);
  runtime::shDateTimeBuild(late, 2001, 9, 15, runtime::kNoTime, 0, 0, 0);
  // A maximum needs a minimum to be compared with, so the order of these calls matters: the
  // minimum goes first. A null date is refused with -2, a maximum before the minimum with -4, and
  // a pair out of order with -3.
  EXPECT_EQ(values.SetMaxDateTime(late), -1);  // no minimum yet
  EXPECT_EQ(values.SetMinDateTime(runtime::DateTime::Null()), -2);
  EXPECT_EQ(values.SetMinDateTime(late), 0);
  EXPECT_EQ(values.SetMaxDateTime(early), -4);
  EXPECT_EQ(values.SetMinMaxDateTime(late, early), -3);
  EXPECT_EQ(values.SetMinMaxDateTime(early, late), 0);
  EXPECT_EQ(values.SetMinMaxFromText(u"10", u"5"), 1 - 4);  // a number axis: out of order
  EXPECT_EQ(values.SetMinMaxFromText(u"x", u"5"), -1);
  EXPECT_EQ(values.SetMinMaxFromText(u"-5", u"12.5"), 0);
  EXPECT_EQ(values.min, -5);
  EXPECT_EQ(values.max, 12.5);
  // The series axis has no bounds to type, but the two forms say so differently: -1 for a pair and
  // 1 for a single bound.
  EXPECT_EQ(graph.seriesAxis->SetMinMaxFromText(u"1", u"2"), -1);
  EXPECT_EQ(graph.seriesAxis->SetMinFromText(u"1"), 1);
  EXPECT_EQ(values.SetMaxFromText(u"-7"), -2);

  graph.SetType(BGRGraphType::Line);
  ASSERT_EQ(values.SetDataType(BGRDataType::Date), 0);
  values.minValue.reset();  // the number bounds typed above
  values.maxValue.reset();
  // The text is read as year, month, day. February is then refused against this March minimum, and
  // the unreadable text gets another answer, so a caller can tell the two apart.
  EXPECT_EQ(values.SetMinFromText(u"2001-03-01"), 0);
  EXPECT_EQ(values.SetMaxFromText(u"2001-02-01"), -2);
  EXPECT_EQ(values.SetMaxFromText(u"not a date"), -1);
  EXPECT_EQ(values.SetMaxFromText(u"2001-12-24"), 0);
  runtime::DateTime bound;
  values.maxValue->GetDateTime(bound);
  // The stored month counts from 0, so 11 is December, although shDateTimeBuild takes months from
  // 1.
  EXPECT_EQ(bound.month, 11);
  // The number bounds -5 and 12.5 outlast the time as a date axis, and the record read below still
  // finds them.
  ASSERT_EQ(values.SetDataType(BGRDataType::Number), 0);

  BGRAxisValues record{};
  values.autoScale = 0;
  values.labelEveryN = 3;
  values.majorGridLine = BGRAxisLine::Dot;
  values.labelText->font.faceName = u"Liberation Serif";
  values.GetValues(record);
  EXPECT_EQ(record.min, -5);
  EXPECT_EQ(record.max, 12.5);
  EXPECT_EQ(record.labelEveryN, 3);
  EXPECT_EQ(record.dataType, static_cast<std::uint32_t>(BGRDataType::Number));
  // A text that sizes itself reports height 0 and not its current height.
  EXPECT_EQ(record.labelAttributes.font.height, 0);  // sizes itself

  BGRAxis& categories = *graph.categoryAxis;
  // The record holds only a pointer to the title, so the array has to live, with its closing zero,
  // until SetValues has run.
  const RPChar title[] = {u'M', u'o', u'n', u'a', u't', 0};
  record.title = title;
  record.dataType = static_cast<std::uint32_t>(BGRDataType::String);
  categories.SetValues(record);
  EXPECT_EQ(categories.labelEveryN, 3);
  EXPECT_EQ(categories.majorGridLine, BGRAxisLine::Dot);
  EXPECT_EQ(categories.labelText->font.faceName, u"Liberation Serif");
  EXPECT_EQ(*categories.title->GetText(), u"Monat");
  // The record still carries a minimum of -5, but the category axis holds strings, so its own 0
  // stays.
  EXPECT_EQ(categories.min, 0);  // number bounds only on a number axis

  // The copy takes over the settings but starts with no divisions. Its label text is an object of
  // its own, so that changing one graph's font leaves the other alone.
  BGRGraph copy(graph, nullptr);
  EXPECT_EQ(copy.valueAxis->labelEveryN, 3);
  EXPECT_EQ(copy.valueAxis->divisions, 0);
  EXPECT_NE(copy.valueAxis->labelText, values.labelText);
}

}  // namespace
}  // namespace rp
