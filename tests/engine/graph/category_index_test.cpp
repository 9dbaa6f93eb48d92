// The category list's index answers what a scan from position 1 answers, whatever the keys and the order.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/graph/category_list.h"
#include "engine/graph/graph.h"
#include "engine/graph/series.h"
#include "engine/graph/value.h"

namespace rp {
namespace {

// A random key: texts, numbers (-0 and a NaN among them), dates, times and empty date-times.
std::unique_ptr<BGRValue> RandomKey(std::mt19937& random) {
  int kind = static_cast<int>(random() % 10);
  int pick = static_cast<int>(random() % 6);
  if (kind < 4) return std::make_unique<BGRStringValue>(nullptr, std::u16string(1, u"abBAéZ"[pick]));
  if (kind < 7) {
    const double numbers[] = {-0.0, 0.0, 1.5, -3, 1e9, std::nan("")};
    return std::make_unique<BGRNumberValue>(nullptr, numbers[pick]);
  }
  runtime::DateTime moment = runtime::DateTime::Null();
  if (kind == 7 || kind == 8) {
    moment.year = static_cast<std::int16_t>(120 + pick % 3);
    moment.day = 1;
  }
  if (kind == 8 || kind == 9) moment.hour = static_cast<std::uint8_t>(pick % 2 == 0 ? runtime::kNoTime : pick);
  return std::make_unique<BGRDateTimeValue>(nullptr, &moment);
}

std::int32_t ScanFind(const BGRCategoryList& list, const BGRValue& value) {
  for (std::int32_t n = 1; n <= list.Count(); ++n) {
    if (list.At(n) != nullptr && list.At(n)->Compare(value) == 0) return n;
  }
  return -1;
}

TEST(GraphCategoryIndex, AnswersAsAScanDoes) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    BGRGraph graph(nullptr, 0, 400, 300);
    bgrCreateSeries(graph, u"S", 0);
    BGRCategoryList& list = graph.Categories();
    list.SetSort(static_cast<BGRSort>(random() % 3));
    for (int step = 0; step < 300; ++step) {
      std::unique_ptr<BGRValue> key = RandomKey(random);
      switch (random() % 8) {
        case 0:
        case 1:
        case 2: {
          std::int32_t found = ScanFind(list, *key);
          bool unique = random() % 2 == 0;
          std::int32_t n = list.InsertValue(*key, static_cast<std::int32_t>(random() % 5), unique);
          ASSERT_GE(n, 1);
          if (!list.Sorted() && unique && found != -1) {
            EXPECT_EQ(n, found);
          }
          graph.Series(1)->SetItem(n, {}, step);
          break;
        }
        case 3:
          list.SetValueAt(static_cast<std::int32_t>(random() % 8) + 1, *key);
          break;
        case 4:
          list.DeleteValue(*key);
          break;
        case 5:
          list.SetSort(static_cast<BGRSort>(random() % 3));
          break;
        case 6:
          list.InsertText(u"x", static_cast<std::int32_t>(random() % 3), true);
          break;
        default:
          break;
      }
      ASSERT_EQ(list.FindValue(*key), ScanFind(list, *key)) << "seed " << seed << " step " << step;
      BGRStringValue text(nullptr, u"b");
      ASSERT_EQ(list.FindText(u"b"), ScanFind(list, text)) << "seed " << seed << " step " << step;
    }
  }
}

// Keys appended in order ahead of a fill leave the list and the points as the fill alone leaves them; keys that a
// single sort cannot order (two types, a NaN, date-times) are refused and the fill goes on as before.
TEST(GraphCategoryIndex, KeysAppendedInOrderAheadOfAFillChangeNothingThatItMakes) {
  const auto keysOf = [](unsigned seed, int kinds) {
    std::mt19937 random(seed);
    std::vector<std::unique_ptr<BGRValue>> keys;
    for (int i = 0; i < 60; ++i) {
      const int pick = static_cast<int>(random() % 12);
      const int kind = kinds == 3 ? static_cast<int>(random() % 3) : kinds;
      if (kind == 0)
        keys.push_back(std::make_unique<BGRStringValue>(nullptr, std::u16string(1, u"abBAéZcC"[pick % 8])));
      if (kind == 1) keys.push_back(std::make_unique<BGRNumberValue>(nullptr, pick == 0 ? -0.0 : pick % 7 - 3.5));
      if (kind == 2) keys.push_back(RandomKey(random));
    }
    return keys;
  };
  const auto fill = [&](unsigned seed, int kinds, BGRSort sort, bool appendFirst, bool& appended) {
    auto graph = std::make_unique<BGRGraph>(nullptr, 0, 400, 300);
    bgrCreateSeries(*graph, u"S", 0);
    graph->Categories().SetSort(sort);
    std::vector<std::unique_ptr<BGRValue>> keys = keysOf(seed, kinds);
    if (appendFirst) {
      std::vector<std::unique_ptr<BGRValue>> copies;
      for (const auto& key : keys) copies.push_back(key->Clone());
      appended = graph->Categories().AppendInOrder(std::move(copies));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
      BGRNumberValue y(nullptr, static_cast<double>(i));
      graph->Series(1)->InsertItemValues(0, keys[i].get(), &y);
    }
    return graph;
  };
  // Each key (type and content) with its point's value, then the point count.
  const auto describe = [](const BGRGraph& graph) {
    std::string text;
    for (std::int32_t n = 1; n <= graph.Categories().Count(); ++n) {
      const BGRValue& key = *graph.Categories().At(n);
      text += std::to_string(static_cast<int>(key.DataType())) + ":";
      double number = 0;
      runtime::DateTime moment;
      if (const std::u16string* chars = key.GetText()) {
        for (char16_t c : *chars) text += std::to_string(c) + ",";
      } else if (key.GetDouble(number) == 0) {
        text += std::to_string(number) + (std::signbit(number) ? "-" : "");
      } else if (key.GetDateTime(moment) == 0) {
        text += std::to_string(moment.year) + "." + std::to_string(moment.hour);
      }
      text += "=" + std::to_string(graph.Series(1)->ItemNumber(n)) + " ";
    }
    return text + "/" + std::to_string(graph.Series(1)->PointCount());
  };
  struct Case {
    int kinds;  // 0 texts, 1 numbers with -0, 2 any key, 3 two types or more
    bool appends;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}}) {
    for (BGRSort sort : {BGRSort::Ascending, BGRSort::Descending}) {
      for (unsigned seed = 1; seed <= 10; ++seed) {
        bool appended = false, unused = false;
        const auto ahead = fill(seed, c.kinds, sort, true, appended);
        const auto alone = fill(seed, c.kinds, sort, false, unused);
        EXPECT_EQ(appended, c.appends) << "kinds " << c.kinds << " seed " << seed;
        EXPECT_EQ(describe(*ahead), describe(*alone))
            << "kinds " << c.kinds << " sort " << static_cast<int>(sort) << " seed " << seed;
      }
    }
  }
}

TEST(GraphCategoryIndex, SortingMovesThePointsWithTheirKeys) {
  BGRGraph graph(nullptr, 0, 400, 300);
  graph.Categories().SetSort(BGRSort::Unsorted);
  bgrCreateSeries(graph, u"Long", 0);
  bgrCreateSeries(graph, u"Short", 0);
  const char16_t* cities[] = {u"Zürich", u"Aachen", u"Köln", u"Bonn"};
  for (int i = 0; i < 4; ++i) graph.Series(1)->SetItem(0, cities[i], i + 1);
  graph.Series(2)->SetItem(0, u"Aachen", 20);  // a series with fewer points than categories
  graph.Categories().SetSort(BGRSort::Ascending);
  std::u16string order;
  for (std::int32_t n = 1; n <= 4; ++n) order += *graph.Categories().At(n)->GetText() + u" ";
  EXPECT_EQ(order, u"Aachen Bonn Köln Zürich ");
  EXPECT_EQ(graph.Series(1)->ItemNumber(1), 2);
  EXPECT_EQ(graph.Series(1)->ItemNumber(4), 1);
  // The shorter series comes out as long as the list, its new slots empty, its point under its category.
  EXPECT_EQ(graph.Series(2)->PointCount(), 4);
  EXPECT_EQ(graph.Series(2)->ItemNumber(1), 20);
  EXPECT_EQ(graph.Series(2)->Point(3), nullptr);
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

TEST(GraphSeriesSums, ValuesWithoutNumbersCountByPosition) {
  BGRGraph graph(nullptr, 0, 400, 300);
  bgrCreateSeries(graph, u"@OVERLAY\tPlan", 0);
  bgrCreateSeries(graph, u"Actual", 0);
  bgrCreateSeries(graph, u"@overlay\tZiel", 0);
  // Each name is placed as given, prefix included: "@overlay" sorts first, so the overlays stand around Actual.
  EXPECT_EQ(graph.Series(1)->name, u"Ziel");
  EXPECT_EQ(graph.Series(3)->name, u"Plan");
  EXPECT_EQ(bgrCountOverlaySeries(graph), 1);
  BGRSeries& actual = *graph.Series(2);
  actual.SetItem(0, u"Q1", 4);
  actual.SetItem(0, u"Q2", -6);
  runtime::DateTime day = runtime::DateTime::Null();
  day.year = 124;
  day.day = 1;
  BGRDateTimeValue date(nullptr, &day);
  actual.SetItemValues(3, nullptr, &date);  // a date counts as its position, 3
  EXPECT_EQ(actual.Total(), 7);
  EXPECT_EQ(actual.Sum(), 1);
  EXPECT_EQ(actual.NegativeSum(), -6);
  EXPECT_EQ(bgrGraphMinStackedSum(graph), -6);
  EXPECT_EQ(bgrGraphMaxStackedSum(graph), 4);
  graph.Series(1)->SetItem(2, {}, 10);
  EXPECT_EQ(bgrGraphMaxCategorySum(graph), 4);  // Q2: -6 + 10
  EXPECT_EQ(bgrGetMaxDataCount(graph), 3);
  // Only positive values: the smallest stacked sum is 0.
  BGRGraph positive(nullptr, 0, 400, 300);
  bgrCreateSeries(positive, u"S", 0);
  positive.Series(1)->SetItem(0, u"A", 5);
  EXPECT_EQ(bgrGraphMinStackedSum(positive), 0.0);
  // The least used palette colour skips the colours that other series wear.
  EXPECT_EQ(bgrLeastUsedSeriesColor(graph, actual, 1), 0x00FF00u);
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

TEST(GraphSeriesLook, PointsFollowTheSeriesUntilGivenTheirOwn) {
  BGRGraph graph(nullptr, 0, 400, 300);
  bgrCreateSeries(graph, u"S", 0);
  BGRSeries& series = *graph.Series(1);
  for (int i = 1; i <= 3; ++i) series.SetItem(i, {}, i);
  std::int32_t value = 0;
  EXPECT_EQ(series.SetItemLabelling(2, 7), 0);
  EXPECT_EQ(series.ItemLabelling(2, value), 0);
  EXPECT_EQ(value, 1);
  series.SetLabelling(0);  // every point follows the series again
  series.ItemLabelling(2, value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(series.SetItemLabelling(9, 1), -1);

  series.Point(1)->SetTransparency(30);
  series.Point(2)->SetTransparency(0);
  series.SetTransparency(50);  // a point whose own value differs from the series' old one follows the new one
  series.ItemTransparency(1, value);
  EXPECT_EQ(value, 50);
  series.ItemTransparency(2, value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(series.ResetItemTransparency(2), 0);
  series.ItemTransparency(2, value);
  EXPECT_EQ(value, 50);
  EXPECT_EQ(series.ItemTransparency(9, value), -1);
}

}  // namespace
}  // namespace rp
