/*
 * Replaces a graph's data with fixed demonstration series of five points each. The two public
 * functions choose the series names and the data mode, then hand both to Fill, which clears the
 * old series and builds keys and values to suit the data types of the graph's axes. Numbers come
 * from constant tables indexed by series row and point, dates and times from arithmetic on the
 * same two indexes.
 */
#include "engine/graph/sample_data.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/graph/axis.h"
#include "engine/graph/category_list.h"
#include "engine/graph/graph.h"
#include "engine/graph/series.h"
#include "engine/graph/text.h"
#include "engine/graph/value.h"
#include "runtime/text/string_table.h"

namespace rp {

namespace {

constexpr int kPoints = 5;
// Rows 1 and 2 serve scatter graphs only, since other graphs take their keys from row 0.
constexpr std::array<std::array<double, kPoints>, 3> kCategoryNumbers = {{
    {10, 20, 30, 40, 50},
    {10, 45, 30, 62, 17},
    {82, 52, 12, 61, 32},
}};
constexpr std::array<std::array<double, kPoints>, 3> kValues = {{
    {250, 150, 200, 130, 100},
    {500, 450, 300, 200, 175},
    {689, 721, 823, 893, 949},
}};
constexpr std::array<std::u16string_view, kPoints> kCategoryTexts = {u"A", u"B", u"C", u"D", u"E"};
constexpr std::size_t kSampleNameLength = 19;

// The date-time of row `row`, point `point`: the first of month point + 1 of 1995 + row, at hour row + point + 8.
// `date` and `time` say which parts it has; the part it lacks carries its null marker.
runtime::DateTime Moment(int row, int point, bool date, bool time) {
  // Row 2, point 3 with both parts gives year 97, month 3, day 1 and 13:00:00: years count from
  // 1900 and months from zero.
  runtime::DateTime moment;
  if (date) {
    moment.year = static_cast<std::int16_t>(1995 + row - 1900);
    moment.month = static_cast<std::uint8_t>(point);
    moment.day = 1;
  }
  if (time) {
    moment.hour = static_cast<std::uint8_t>(row + point + 8);
    moment.minute = 0;
    moment.second = 0;
  }
  return moment;
}

// A value of data type `type` for row `row`, point `point`: date and time types from the calendar, else a number
// from `numbers` or, for `texts`, a text.
std::unique_ptr<BGRValue> MakeValue(const std::shared_ptr<BGRText>& format, BGRDataType type, int row, int point,
                                    const std::array<std::array<double, kPoints>, 3>& numbers, bool texts) {
  // Only the default branch looks at `texts`, so a numeric category axis gets numbers even for
  // keys. The texts ignore `row`.
  switch (type) {
    case BGRDataType::DateTime:
    case BGRDataType::Date:
    case BGRDataType::Time: {
      const runtime::DateTime moment = Moment(row, point, type != BGRDataType::Time, type != BGRDataType::Date);
      auto value = std::make_unique<BGRDateTimeValue>(format, &moment);
      value->UpdateKind();
      return value;
    }
    case BGRDataType::Number:
      return std::make_unique<BGRNumberValue>(format,
                                              numbers[static_cast<std::size_t>(row)][static_cast<std::size_t>(point)]);
    default:
      if (texts) return std::make_unique<BGRStringValue>(format, kCategoryTexts[static_cast<std::size_t>(point)]);
      return std::make_unique<BGRNumberValue>(format,
                                              numbers[static_cast<std::size_t>(row)][static_cast<std::size_t>(point)]);
  }
}

// Without series it returns at once, leaving categories, the dirty mark and the chart as they are.
void ClearData(BGRGraph& graph) {
  if (graph.SeriesCount() == 0) return;
  // The elements of the last paint point into the series about to go.
  if (graph.painter) graph.painter->Reset();
  // Positions start at 1. Counting down keeps a removal from shifting the series still to be
  // visited.
  for (std::int32_t n = graph.SeriesCount(); n >= 1; --n) bgrDestroySeries(graph, n);
  if (graph.categories) graph.categories->Clear();
  graph.MarkDirty();
  graph.DropD3DChart();
}

// `names` may hold at most three entries, because its index is also the table row. A negative
// result from series creation is passed on; by then the old data is gone and the data mode is
// unchanged.
int Fill(BGRGraph& graph, const std::vector<std::u16string>& names, BGRDataMode mode) {
  ClearData(graph);
  // A graph lacking an axis falls back to text keys or numeric values, with a null format.
  const BGRDataType keyType = graph.categoryAxis ? graph.categoryAxis->dataType : BGRDataType::String;
  const BGRDataType valueType = graph.valueAxis ? graph.valueAxis->dataType : BGRDataType::Number;
  const std::shared_ptr<BGRText> keyFormat = graph.categoryAxis ? graph.categoryAxis->labelText : nullptr;
  const std::shared_ptr<BGRText> valueFormat = graph.valueAxis ? graph.valueAxis->labelText : nullptr;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::int32_t position = bgrCreateSeries(graph, names[i].c_str(), graph.SeriesCount() + 1);
    if (position < 0) return position;
    BGRSeries* series = graph.Series(position);
    const int row = static_cast<int>(i);
    // Series of a non-scatter graph must share the same five keys to line up by category; scatter
    // points each need their own x, so there the key row follows the series.
    const int keyRow = graph.IsScatter() ? row : 0;
    for (int point = 0; point < kPoints; ++point) {
      // Both objects are freed at the end of each pass, so the series must not hold on to these
      // pointers.
      const auto key = MakeValue(keyFormat, keyType, keyRow, point, kCategoryNumbers, true);
      const auto value = MakeValue(valueFormat, valueType, row, point, kValues, false);
      series->SetItemValues(0, key.get(), value.get());
    }
  }
  graph.dataMode = mode;
  return 0;
}

std::u16string SampleName(std::uint16_t id, std::u16string_view fallback) {
  std::u16string name(runtime::StringTableText(id).value_or(fallback));
  // The limit counts UTF-16 units and applies to the fallback as well.
  if (name.size() > kSampleNameLength) name.resize(kSampleNameLength);
  return name;
}

}  // namespace

int bgrCreateTestData(BGRGraph& graph) {
  std::vector<std::u16string> names = {u"Unix", u"Mac", u"Windows"};
  // A pie keeps just the first name, hence the values 250, 150, 200, 130 and 100.
  if (graph.IsPie()) names.resize(1);
  return Fill(graph, names, BGRDataMode::Test);
}

int bgrCreateSampleData(BGRGraph& graph, bool threeSeries) {
  namespace sid = runtime::string_id;
  std::vector<std::u16string> names = {SampleName(sid::kSampleSeries1, u"Series 1")};
  if (threeSeries) {
    names.push_back(SampleName(sid::kSampleSeries2, u"Series 2"));
    names.push_back(SampleName(sid::kSampleSeries3, u"Series 3"));
  }
  return Fill(graph, names, threeSeries ? BGRDataMode::SampleOther : BGRDataMode::Sample);
}

}  // namespace rp
