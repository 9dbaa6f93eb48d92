// The graph exports, as a host drives them: graph settings, series and points, categories, axes and handles.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/series.h"
#include "platform/window/system_metrics.h"
#include "recordpane/graph.h"

namespace {

const RPChar* T(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}
std::u16string S(const RPChar* text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : u"<null>";
}

class GraphApi : public ::testing::Test {
 protected:
  void SetUp() override { graph = BGR_CreateGraph(nullptr, nullptr, 0, 500, 300); }
  void TearDown() override { BGR_DestroyGraph(graph); }

  // The category labels, in position order.
  std::vector<std::u16string> Categories() const {
    std::vector<std::u16string> labels;
    for (int n = 1; n <= BGR_GetCategoryCount(graph); ++n) labels.push_back(S(BGR_GetCategoryLabel(graph, n)));
    return labels;
  }
  // The values of a series' points, 0 for a missing or null point.
  std::vector<double> Values(int series) const {
    std::vector<double> values;
    for (int n = 1; n <= BGR_GetItemCount(graph, series); ++n) values.push_back(BGR_GetItemNumber(graph, series, n, 1));
    return values;
  }
  std::uint32_t SeriesColour(int series) const {
    std::uint32_t colour = 0;
    BGR_GetSeriesColor(graph, series, &colour);
    return colour;
  }

  BGRGraphHandle graph = nullptr;
};

TEST_F(GraphApi, ANewGraphIsAColumnGraphWithItsDefaults) {
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(BGR_GetGraphType(graph), 6);
  EXPECT_EQ(BGR_GetLegend(graph), 4);
  EXPECT_EQ(BGR_GetOverlap(graph), 0);
  EXPECT_EQ(BGR_GetGap(graph), 100);
  EXPECT_EQ(BGR_GetDepth(graph), 100);
  EXPECT_EQ(BGR_GetElevation(graph), 20);
  EXPECT_EQ(BGR_GetRotation(graph), -20);
  EXPECT_EQ(BGR_GetPerspective(graph), 2);
  EXPECT_EQ(BGR_GetBorder(graph), 1);
  int sort = 0;
  BGR_GetSeriesSort(graph, &sort);
  EXPECT_EQ(sort, 1);
  BGR_GetCategorySort(graph, &sort);
  EXPECT_EQ(sort, 1);
  EXPECT_EQ(S(BGR_GetTitle(graph)), u"(None)");
  for (int axis = 0; axis <= 2; ++axis) EXPECT_EQ(S(BGR_GetAxisLabel(graph, axis)), u"(None)");
  EXPECT_EQ(BGR_GetColor(graph), 0x000000u);
  EXPECT_EQ(BGR_GetBkColor(graph), 0xFFFFFFu);
  EXPECT_EQ(BGR_GetShadeColor(graph), 0x7F7F7Fu);
  // The fonts start at a twentieth of the height; the title's is half as large again and bold.
  BGRTextAttributes title{}, legend{};
  ASSERT_EQ(BGR_GetDisplayAttributes(graph, 1, &title), 0);
  ASSERT_EQ(BGR_GetDisplayAttributes(graph, 8, &legend), 0);
  EXPECT_EQ(title.font.weight, 700);
  EXPECT_EQ(title.alignment, 1u);
  EXPECT_EQ(title.backColor, 0x20000000u);
  EXPECT_EQ(BGR_GetFontHeight(graph, 1), 22);
  EXPECT_EQ(BGR_GetFontHeight(graph, 8), 15);
  EXPECT_EQ(BGR_GetFontHeight(graph, 10), -1);
  EXPECT_EQ(BGR_SetFontHeight(graph, 0, 9), 0);
  EXPECT_EQ(BGR_GetFontHeight(graph, 8), 9);  // kinds 0 and 8 are the legend's text
}

TEST_F(GraphApi, SettersClampOrRefuse) {
  struct Case {
    const char* what;
    int result, expected, after, expectedAfter;
  };
  const Case cases[] = {
      {"elevation -91", BGR_SetElevation(graph, -91), 1, BGR_GetElevation(graph), -90},
      {"elevation 90", BGR_SetElevation(graph, 90), 0, BGR_GetElevation(graph), 90},
      {"rotation 91", BGR_SetRotation(graph, 91), 1, BGR_GetRotation(graph), 90},
      {"perspective 0", BGR_SetPerspective(graph, 0), 1, BGR_GetPerspective(graph), 1},
      {"depth 9", BGR_SetDepth(graph, 9), 1, BGR_GetDepth(graph), 10},
      {"depth 500", BGR_SetDepth(graph, 500), 0, BGR_GetDepth(graph), 500},
      {"depth 501", BGR_SetDepth(graph, 501), 1, BGR_GetDepth(graph), 500},
      {"gap 1000", BGR_SetGap(graph, 1000), 1, BGR_GetGap(graph), 999},
      {"gap -1", BGR_SetGap(graph, -1), 1, BGR_GetGap(graph), 0},
      {"overlap 150 on a column graph", BGR_SetOverlap(graph, 150), 1, BGR_GetOverlap(graph), 100},
      {"3D on a column graph", BGR_Set3D(graph, 1), -1, BGR_Get3D(graph), 0},
      {"3D off", BGR_Set3D(graph, 0), 0, BGR_Get3D(graph), 0},
      {"reset mode 4", BGR_Reset(graph, 4), -1, BGR_GetCategoryCount(graph), 0},
      {"null-data option", BGR_SetNullDataPlotOption(graph, 0x10005), 1, BGR_GetNullDataPlotOption(graph), 5},
      {"same type", BGR_SetGraphType(graph, 6), 1, BGR_GetGraphType(graph), 6},
      {"3D bar", BGR_SetGraphType(graph, 2), 0, BGR_Get3D(graph), 1},
      {"overlap on a 3D bar", BGR_SetOverlap(graph, 50), -1, BGR_GetOverlap(graph), 100},
      {"3D pie", BGR_SetGraphType(graph, 14), 0, BGR_GetElevation(graph), -60},
      {"pie", BGR_SetGraphType(graph, 12), 0, BGR_Set3D(graph, 1), -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_EQ(c.after, c.expectedAfter) << c.what;
  }
}

// Every type brings its view: the three-dimensional, stacked and 3D-objects flags and the angles and depth, over
// whatever view the graph had before.
TEST_F(GraphApi, EachTypeBringsItsView) {
  struct View {
    int32_t is3D, stacked, objects3D;
    int16_t elevation, perspective;
    int32_t depth;
  };
  const View flat{0, 0, 0, 20, 2, 100}, solid{1, 0, 0, 20, 2, 100};
  const View views[17] = {
      flat,
      flat,
      solid,
      {0, 0, 1, 20, 2, 100},
      {0, 1, 0, 20, 2, 100},
      {0, 1, 1, 20, 2, 100},
      flat,
      solid,
      {0, 0, 1, 20, 2, 100},
      {0, 1, 0, 20, 2, 100},
      {0, 1, 1, 20, 2, 100},
      flat,
      flat,
      flat,
      {1, 0, 0, -60, 1, 50},
      solid,
      solid,
  };
  for (int32_t type = 0; type <= 16; ++type) {
    BGR_SetGraphType(graph, type == 6 ? 0 : 6);
    BGR_SetElevation(graph, 45);
    BGR_SetRotation(graph, 30);
    BGR_SetNullDataPlotOption(graph, 2);
    ASSERT_EQ(BGR_SetGraphType(graph, type), 0) << type;
    const View& v = views[type];
    EXPECT_EQ(BGR_Get3D(graph), v.is3D) << type;
    EXPECT_EQ(BGR_GetStacked(graph), v.stacked) << type;
    EXPECT_EQ(BGR_Get3DObjects(graph), v.objects3D) << type;
    EXPECT_EQ(BGR_GetElevation(graph), v.elevation) << type;
    EXPECT_EQ(BGR_GetRotation(graph), -20) << type;
    EXPECT_EQ(BGR_GetPerspective(graph), v.perspective) << type;
    EXPECT_EQ(BGR_GetDepth(graph), v.depth) << type;
    // A line graph starts by leaving gaps for missing data.
    EXPECT_EQ(BGR_GetNullDataPlotOption(graph), type == 11 ? 0 : 2) << type;
  }
  // A type beyond the table is stored and read back, but brings no view.
  BGR_SetElevation(graph, 45);
  EXPECT_EQ(BGR_SetGraphType(graph, 17), 0);
  EXPECT_EQ(BGR_GetGraphType(graph), 17);
  EXPECT_EQ(BGR_GetElevation(graph), 45);
  EXPECT_EQ(BGR_Get3D(graph), 1);
}

TEST_F(GraphApi, ColoursResolveAndReportChanges) {
  EXPECT_EQ(BGR_SetColor(graph, 0x000000), 1);
  EXPECT_EQ(BGR_SetAllColors(graph, 0x000000), 1);
  EXPECT_EQ(BGR_SetColor(graph, 0x123456), 0);
  EXPECT_EQ(BGR_GetColor(graph), 0x123456u);
  EXPECT_EQ(BGR_SetFill(graph, 0), 1);
  EXPECT_EQ(BGR_SetFill(graph, 4), 0);
  EXPECT_EQ(BGR_GetFill(graph), 4);
  // A system colour keeps its flag and resolves to the colour of the window system's table.
  EXPECT_EQ(BGR_SetBkColor(graph, 0x40000000), 0);
  EXPECT_EQ(BGR_GetBkColor(graph) & 0xFF000000u, 0x40000000u);
}

// A colour that names its system colour by index keeps naming it: on every read, in a copy, and where a series
// takes the graph's colour as its background.
TEST_F(GraphApi, IndexedSystemColoursKeepTheirIndex) {
  const std::uint32_t indexed = 0x08000000 | rp::platform::COLOR_HIGHLIGHT;
  const std::uint32_t highlight = (rp::platform::GetSysColor(rp::platform::COLOR_HIGHLIGHT) & 0xFFFFFF) | 0x08000000;
  BGR_CreateSeries(graph, T(u"S"), 0);
  EXPECT_EQ(BGR_SetSeriesColor(graph, 1, indexed), 0);
  EXPECT_EQ(BGR_SetColor(graph, indexed), 0);
  EXPECT_EQ(SeriesColour(1), highlight);
  EXPECT_EQ(SeriesColour(1), highlight);
  EXPECT_EQ(BGR_GetColor(graph), highlight);
  BGR_CreateSeries(graph, T(u"T"), 0);  // the series take the graph's colour as their background
  std::uint32_t background = 0;
  BGR_GetSeriesBkColor(graph, 2, &background);
  EXPECT_EQ(background, highlight);
  BGR_SetSeriesColor(graph, 1, indexed);
  BGRGraphHandle copy = BGR_CopyGraph(graph);
  ASSERT_NE(copy, nullptr);
  std::uint32_t copied = 0;
  BGR_GetSeriesColor(copy, 1, &copied);
  EXPECT_EQ(copied, highlight);
  EXPECT_EQ(BGR_GetColor(copy), highlight);
  BGR_DestroyGraph(copy);
}

TEST_F(GraphApi, SeriesArePlacedByNameAndColouredByPosition) {
  EXPECT_EQ(BGR_CreateSeries(graph, T(u"B"), 0), 1);
  EXPECT_EQ(BGR_CreateSeries(graph, T(u"A"), 0), 1);
  EXPECT_EQ(S(BGR_GetSeriesName(graph, 1)), u"A");
  EXPECT_EQ(SeriesColour(1), 0x0000FFu);  // red
  EXPECT_EQ(SeriesColour(2), 0x00FF00u);  // green
  std::uint32_t shade = 0;
  BGR_GetSeriesShadeColor(graph, 1, &shade);
  EXPECT_EQ(shade, 0x00007Fu);
  EXPECT_EQ(BGR_CreateSeries(graph, T(u"B"), 0), 2);  // an existing name creates nothing
  EXPECT_EQ(BGR_GetSeriesCount(graph), 2);
  EXPECT_EQ(BGR_CreateSeries(graph, T(u"C"), 10), 3);
  EXPECT_EQ(BGR_CreateSeries(graph, T(u"D"), -1), -1);

  // Unsorted: a series put first recolours every series by its new position.
  BGR_SetSeriesSort(graph, 0);
  EXPECT_EQ(BGR_CreateSeries(graph, T(u"Zürich"), 1), 1);
  EXPECT_EQ(SeriesColour(1), 0x0000FFu);
  EXPECT_EQ(SeriesColour(4), 0x00FFFFu);
  EXPECT_EQ(BGR_DestroySeries(graph, 1), 0);
  EXPECT_EQ(S(BGR_GetSeriesName(graph, 1)), u"A");
  EXPECT_EQ(SeriesColour(1), 0x0000FFu);
  EXPECT_EQ(BGR_DestroySeries(graph, 9), -1);

  // Sorting the series ignores case and keeps their colours with them.
  BGR_CreateSeries(graph, T(u"b"), 0);
  BGR_SetSeriesSort(graph, 2);
  EXPECT_EQ(S(BGR_GetSeriesName(graph, 1)), u"C");
  EXPECT_EQ(SeriesColour(1), 0xFF0000u);
}

// Finding a series by its name and placing a new one by its key hold after any mix of creations, removals,
// renames, relabels and sorts: each answer matches a plain walk over the series as they stand.
TEST_F(GraphApi, SeriesAreFoundAndPlacedAsAWalkFindsThemAfterEveryChange) {
  struct Entry {
    std::u16string name, key;
  };
  std::vector<Entry> model;
  std::mt19937 random(42);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto word = [&](int n) {
    return u"s" + std::u16string(1, static_cast<char16_t>(u'a' + pick(n) % 26)) +
           std::u16string(1, static_cast<char16_t>(u'a' + pick(n) / 26));
  };
  const auto find = [&](const std::u16string& name) {
    for (std::size_t i = 0; i < model.size(); ++i)
      if (model[i].name == name) return static_cast<int>(i) + 1;
    return -1;
  };
  int sort = 1;
  BGR_SetSeriesSort(graph, sort);
  for (int step = 0; step < 2000; ++step) {
    const int kind = pick(20);
    const int count = static_cast<int>(model.size());
    if (kind < 12) {
      // Mostly names past the last one, as rows sorted by their series bring them; sometimes anywhere.
      const std::string number = std::to_string(10000 + step);
      const std::u16string name = kind < 6 ? u"t" + std::u16string(number.begin(), number.end()) : word(60);
      // An overlay series is placed by the name as given, its prefix included (overlays come first).
      const bool overlay = pick(10) == 0;
      const std::u16string given = overlay ? u"@overlay\t" + name : name;
      const int position = pick(count + 3);
      int expected = find(name);
      if (expected == -1) {
        // Where the walk over the keys puts it.
        expected = position > count || position == 0 ? count + 1 : position;
        if (sort == 1) {
          expected = count + 1;
          for (int i = 0; i < count; ++i)
            if (model[i].key > given) {
              expected = i + 1;
              break;
            }
        } else if (sort == 2) {
          expected = 1;
          for (int i = count - 1; i >= 0; --i)
            if (model[i].key > given) {
              expected = i + 2;
              break;
            }
        }
        model.insert(model.begin() + expected - 1, Entry{name, name});
      }
      ASSERT_EQ(BGR_CreateSeries(graph, T(given), position), expected) << step;
    } else if (kind < 14 && count > 0) {
      const int n = pick(count) + 1;
      ASSERT_EQ(BGR_DestroySeries(graph, n), 0);
      model.erase(model.begin() + n - 1);
    } else if (kind < 16 && count > 0) {
      const int n = pick(count) + 1;
      const std::u16string name = word(60) + u"r";
      if (find(name) != -1) continue;
      ASSERT_EQ(BGR_SetSeriesName(graph, n, T(name)), 0);
      model[n - 1].name = name;
    } else if (kind < 18 && count > 0) {
      const int n = pick(count) + 1;
      const std::u16string key = word(60);
      BGR_SetSeriesLabel(graph, n, T(key));
      model[n - 1].key = key;
    } else if (kind == 18) {
      sort = pick(3);
      BGR_SetSeriesSort(graph, sort);
      // A sort takes the series in their new order: read it back, each entry found by its (unique) name.
      std::vector<Entry> reordered;
      for (int n = 1; n <= BGR_GetSeriesCount(graph); ++n) {
        const std::u16string name = S(BGR_GetSeriesName(graph, n));
        reordered.push_back(model[static_cast<std::size_t>(find(name) - 1)]);
      }
      model = std::move(reordered);
    }
    ASSERT_EQ(BGR_GetSeriesCount(graph), static_cast<int>(model.size())) << step;
    for (int i = pick(3); i < static_cast<int>(model.size()); i += 1 + pick(3)) {
      ASSERT_EQ(S(BGR_GetSeriesName(graph, i + 1)), model[i].name) << step;
      ASSERT_EQ(BGR_GetSeriesByName(graph, T(model[i].name)), find(model[i].name)) << step;
    }
    const std::u16string absent = word(60) + u"x";
    ASSERT_EQ(BGR_GetSeriesByName(graph, T(absent)), find(absent)) << step;
  }
}

// A relabelled series leaves its keys out of order: a new series is then placed by the walk over the keys, not as
// if they still stood in order.
TEST_F(GraphApi, ANewSeriesAfterARelabelIsPlacedByTheKeysAsTheyStand) {
  for (const char16_t* name : {u"a", u"b", u"c", u"d"}) BGR_CreateSeries(graph, T(name), 0);
  ASSERT_EQ(BGR_SetSeriesLabel(graph, 2, T(u"z")), 0);
  EXPECT_EQ(BGR_CreateSeries(graph, T(u"e"), 0), 2);  // the first key past "e" is the "z" of series 2
  EXPECT_EQ(BGR_GetSeriesByName(graph, T(u"b")), 3);
}

TEST_F(GraphApi, OverlaySeriesAndNames) {
  std::u16string prefixed = u"@overlay\tBudget";
  EXPECT_EQ(BGR_CreateSeries(graph, T(prefixed), 0), 1);
  EXPECT_EQ(S(BGR_GetSeriesName(graph, 1)), u"Budget");
  int flag = 0;
  BGR_GetSeriesOverlay(graph, 1, &flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(BGR_GetSeriesByName(graph, T(u"Budget")), 1);
  EXPECT_EQ(BGR_GetSeriesByName(graph, T(u"@OVERLAY\tBudget")), 1);
  EXPECT_EQ(BGR_GetSeriesByName(graph, T(u"budget")), -1);
  int style = 0;
  BGR_GetSeriesLineType(graph, 1, &style);
  EXPECT_EQ(style, 0);  // an overlay draws as a line
  // Long names compare whole: two that differ only at their end are two series.
  std::u16string longA(200, u'x'), longB(200, u'x');
  longB.back() = u'y';
  int a = BGR_CreateSeries(graph, T(longA), 0);
  int b = BGR_CreateSeries(graph, T(longB), 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(BGR_GetSeriesByName(graph, T(longA)), a);
  // Line graphs have no overlays, and their series start with a solid line and the marker of their position.
  BGR_SetGraphType(graph, 11);
  EXPECT_EQ(BGR_SetSeriesOverlay(graph, 1, 1), 1);
  BGR_GetSeriesOverlay(graph, 1, &flag);
  EXPECT_EQ(flag, 0);
  int marker = 0;
  BGR_GetSeriesBitmapEnum(graph, 2, &marker);
  EXPECT_EQ(marker, 2);
  // A type outside 0-16 keeps the family: still no overlays.
  BGR_SetGraphType(graph, 17);
  EXPECT_EQ(BGR_SetSeriesOverlay(graph, 1, 1), 1);
  BGR_SetGraphType(graph, 6);
  BGR_GetSeriesBitmapEnum(graph, 2, &marker);
  EXPECT_EQ(marker, 0);
  BGR_GetSeriesLineType(graph, 2, &style);
  EXPECT_EQ(style, 5);
}

TEST_F(GraphApi, LineTypesAndMarkers) {
  BGR_CreateSeries(graph, T(u"S"), 0);
  struct Case {
    int style;
    std::int16_t width;
    int expectedStyle;
    std::int16_t expectedWidth;
  };
  const Case cases[] = {{5, 3, 5, 0}, {1, 3, 1, 3}, {88, 2, 88, 0}, {99, 7, 99, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(BGR_SetSeriesLineTypeEx(graph, 1, c.style, c.width), 0);
    int style = -1;
    std::int16_t width = -1;
    BGR_GetSeriesLineTypeEx(graph, 1, &style, &width);
    EXPECT_EQ(style, c.expectedStyle);
    EXPECT_EQ(width, c.expectedWidth);
  }
  EXPECT_EQ(BGR_SetSeriesBitmapEnum(graph, 1, 77), -1);
  EXPECT_EQ(BGR_SetSeriesBitmapEnum(graph, 1, 14), -2);
  EXPECT_EQ(BGR_SetSeriesBitmapEnum(graph, 1, 13), 0);
  int style = 0;
  EXPECT_EQ(BGR_GetSeriesLineType(graph, 5, &style), -2);
}

TEST_F(GraphApi, PointsFollowTheirCategories) {
  BGR_CreateSeries(graph, T(u"Sales"), 0);
  BGR_CreateSeries(graph, T(u"Tax"), 0);
  EXPECT_EQ(BGR_SetItem(graph, 1, 0, 5.0, T(u"Q1")), 0);
  EXPECT_EQ(Categories(), (std::vector<std::u16string>{u"Q1"}));
  EXPECT_EQ(BGR_InsertItem(graph, 1, 0, 7.0, T(u"Q3")), 2);
  EXPECT_EQ(BGR_InsertItem(graph, 2, 0, 70.0, T(u"Q3")), 2);
  EXPECT_EQ(BGR_InsertItem(graph, 1, 0, 6.0, T(u"Q2")), 2);  // ascending: between Q1 and Q3
  EXPECT_EQ(Categories(), (std::vector<std::u16string>{u"Q1", u"Q2", u"Q3"}));
  EXPECT_EQ(Values(1), (std::vector<double>{5, 6, 7}));
  EXPECT_EQ(Values(2), (std::vector<double>{0, 0, 70}));
  EXPECT_EQ(BGR_ItemIsNull(graph, 2, 2), 1);
  EXPECT_EQ(BGR_ItemIsNull(graph, 2, 9), 1);
  EXPECT_EQ(BGR_InsertCategory(graph, 0, T(u"Q3")), 3);  // an existing category keeps its place

  // Descending order reverses the keys and every series' points with them.
  EXPECT_EQ(BGR_SetCategorySort(graph, 2), 0);
  EXPECT_EQ(Categories(), (std::vector<std::u16string>{u"Q3", u"Q2", u"Q1"}));
  EXPECT_EQ(Values(1), (std::vector<double>{7, 6, 5}));
  EXPECT_EQ(Values(2), (std::vector<double>{70, 0, 0}));

  // Deleting a category removes its slot in every series, a gap included, so the later points stay in place.
  EXPECT_EQ(BGR_DeleteCategory(graph, T(u"Q2")), 0);
  EXPECT_EQ(Categories(), (std::vector<std::u16string>{u"Q3", u"Q1"}));
  EXPECT_EQ(Values(1), (std::vector<double>{7, 5}));
  EXPECT_EQ(Values(2), (std::vector<double>{70, 0}));
  EXPECT_EQ(BGR_DeleteCategory(graph, T(u"Q9")), -1);

  EXPECT_EQ(BGR_SetCategoryLabel(graph, 0, T(u"X")), 0);
  EXPECT_EQ(BGR_SetCategoryLabel(graph, 7, T(u"X")), 3);
  EXPECT_EQ(BGR_FindCategory(graph, T(u"X")), 3);

  EXPECT_EQ(BGR_Reset(graph, 3), 0);  // the series stay, emptied; the categories stay
  EXPECT_EQ(BGR_GetSeriesCount(graph), 2);
  EXPECT_EQ(BGR_GetItemCount(graph, 1), 0);
  EXPECT_EQ(BGR_GetCategoryCount(graph), 3);
  EXPECT_EQ(BGR_Reset(graph, 0), 0);
  EXPECT_EQ(BGR_GetSeriesCount(graph), 0);
  EXPECT_EQ(BGR_GetCategoryCount(graph), 0);
}

TEST_F(GraphApi, CategoryOrderByKeyType) {
  struct Case {
    int sort;
    std::vector<double> keys;
    double inserted;
    int position;
  };
  const Case cases[] = {
      {2, {30, 10}, 20, 2}, {2, {30, 10}, 40, 1}, {2, {30, 10}, 5, 3}, {1, {10, 30}, 20, 2}, {1, {10, 30}, 30, 2},
  };
  for (const Case& c : cases) {
    BGRGraphHandle g = BGR_CreateGraph(nullptr, nullptr, 0, 200, 100);
    BGR_SetCategorySort(g, c.sort);
    for (double key : c.keys) {
      BGRHostValue value{};
      value.type = 4;
      value.value.pointer = &key;
      BGR_InsertCategoryHostValue(g, 0, &value);
    }
    double inserted = c.inserted;
    BGRHostValue value{};
    value.type = 4;
    value.value.pointer = &inserted;
    EXPECT_EQ(BGR_InsertCategoryHostValue(g, 0, &value), c.position) << c.inserted;
    EXPECT_EQ(BGR_FindCategoryHostValue(g, &value), c.position);
    BGR_DestroyGraph(g);
  }
  // Case counts: "b" comes after "B" and "A".
  BGR_InsertCategory(graph, 0, T(u"b"));
  BGR_InsertCategory(graph, 0, T(u"B"));
  BGR_InsertCategory(graph, 0, T(u"A"));
  EXPECT_EQ(Categories(), (std::vector<std::u16string>{u"A", u"B", u"b"}));
  // A number among texts answers "before" and "after" alike: it goes last in ascending order.
  double number = 5;
  BGRHostValue value{};
  value.type = 4;
  value.value.pointer = &number;
  EXPECT_EQ(BGR_InsertCategoryHostValue(graph, 0, &value), 4);
  EXPECT_EQ(S(BGR_GetCategoryLabel(graph, 4)), u"5");
  value.flags = BGR_HOST_VALUE_NULL;
  EXPECT_EQ(BGR_InsertCategoryHostValue(graph, 0, &value), -2);
  // In descending order the other kind goes first.
  BGRGraphHandle descending = BGR_CreateGraph(nullptr, nullptr, 0, 200, 100);
  BGR_SetCategorySort(descending, 2);
  BGR_InsertCategory(descending, 0, T(u"B"));
  BGR_InsertCategory(descending, 0, T(u"A"));
  value.flags = 0;
  EXPECT_EQ(BGR_InsertCategoryHostValue(descending, 0, &value), 1);
  BGR_DestroyGraph(descending);
  // Unsorted lists insert where asked, and find an equal key only when asked to be unique.
  BGR_SetCategorySort(graph, 0);
  EXPECT_EQ(BGR_InsertCategory(graph, 1, T(u"B")), 2);
}

TEST_F(GraphApi, PointOperations) {
  BGR_CreateSeries(graph, T(u"S"), 0);
  for (int i = 1; i <= 3; ++i) BGR_InsertItem(graph, 1, 0, i, nullptr);
  EXPECT_EQ(BGR_InsertItem(graph, 1, 2, 7.0, nullptr), 2);
  EXPECT_EQ(Values(1), (std::vector<double>{1, 7, 2, 3}));
  EXPECT_EQ(BGR_SetItem(graph, 1, 0, 1.0, nullptr), 0);  // no point below 1 without a category: stores nothing
  EXPECT_EQ(BGR_SetItem(graph, 1, -2, 1.0, nullptr), -2);
  double xy[3] = {1, 2, 3};
  EXPECT_EQ(BGR_InsertItemDouble(graph, 1, 1, xy, 3), -3);
  EXPECT_EQ(BGR_InsertItemDouble(graph, 1, 1, xy, 1), -2);
  EXPECT_EQ(BGR_SetItemDouble(graph, 1, 1, xy, 3), 0);
  EXPECT_EQ(Values(1)[0], 2);
  EXPECT_EQ(BGR_SetItemNull(graph, 1, 2), 0);
  EXPECT_EQ(BGR_ItemIsNull(graph, 1, 2), 1);
  EXPECT_EQ(BGR_SetItemNull(graph, 1, 0), -1);
  EXPECT_EQ(BGR_SetItemNull(graph, 1, 99), 0);
  EXPECT_EQ(BGR_DeleteItem(graph, 1, 1), 0);
  EXPECT_EQ(BGR_DeleteItem(graph, 1, 9), -1);
  EXPECT_EQ(BGR_GetItemNumber(graph, 1, 9, 2), 1.0);  // part 2: the series position, with or without a point
  EXPECT_EQ(BGR_SetItemPieExplodePercent(graph, 1, 1, 501), -1);
  EXPECT_EQ(BGR_SetItemPieExplodePercent(graph, 1, 1, 50), 0);
  int percent = 0;
  BGR_GetItemPieExplodePercent(graph, 1, 1, &percent);
  EXPECT_EQ(percent, 50);
  EXPECT_EQ(BGR_SetItemTransparency(graph, 1, 1, 40), 0);
  EXPECT_EQ(BGR_SetItemTransparency(graph, 1, 1, 101), -1);
  EXPECT_EQ(BGR_SetItemTransparency(graph, 1, 1, -1), 0);
  BGR_GetItemTransparency(graph, 1, 1, &percent);
  EXPECT_EQ(percent, 0);  // the series' own
  // A point's colour is its series' until it is given its own.
  std::uint32_t colour = 0;
  BGR_GetItemColor(graph, 1, 1, &colour);
  EXPECT_EQ(colour, SeriesColour(1));
  EXPECT_EQ(BGR_SetItemColor(graph, 1, 1, 0x445566), 0);
  BGR_SetSeriesColor(graph, 1, 0x111111);
  BGR_GetItemColor(graph, 1, 1, &colour);
  EXPECT_EQ(colour, 0x445566u);
  BGR_GetItemColor(graph, 1, 2, &colour);
  EXPECT_EQ(colour, 0x111111u);
  EXPECT_EQ(BGR_ResetItemColors(graph, 1, 1), 0);
  BGR_GetItemColor(graph, 1, 1, &colour);
  EXPECT_EQ(colour, 0x111111u);
  int marker = 0;
  BGR_GetItemBitmapEnum(graph, 1, 1, &marker);
  EXPECT_EQ(marker, 0);  // 88 on the point: the series' marker
  BGR_GetItemBitmapEnum(graph, 1, 40, &marker);
  EXPECT_EQ(marker, 99);
}

// Transparency and labelling by position, as the script functions ask for them: a point holding -1 follows its
// series, and a change of the series decides which points follow it from then on.
TEST_F(GraphApi, SeriesAndPointTransparencyAndLabelling) {
  rp::BGRGraph& model = *rp::bgrResolveGraph(reinterpret_cast<rp::BGRHandleValue>(graph));
  BGR_CreateSeries(graph, T(u"S"), 0);
  for (int i = 1; i <= 3; ++i) BGR_InsertItem(graph, 1, 0, i, nullptr);
  std::int32_t out = 0;

  struct Case {
    const char* what;
    std::int32_t result;
    std::int32_t expected;
  };
  const Case refusals[] = {
      {"series transparency of no series", rp::bgrGetSeriesTransparency(model, 2, &out), -1},
      {"series transparency into no out", rp::bgrGetSeriesTransparency(model, 1, nullptr), -1},
      {"series labelling of no series", rp::bgrGetSeriesLabelling(model, 0, &out), -1},
      {"set transparency of no series", rp::bgrSetSeriesTransparency(model, 2, 30), -1},
      {"set labelling of no series", rp::bgrSetSeriesLabelling(model, 2, 1), -1},
      {"point labelling into no out", rp::bgrGetItemLabelling(model, 1, 1, nullptr), -1},
      {"point labelling of no series", rp::bgrGetItemLabelling(model, 2, 1, &out), -2},
      {"point labelling of no point", rp::bgrGetItemLabelling(model, 1, 9, &out), -1},
      {"set labelling of no series", rp::bgrSetItemLabelling(model, 2, 1, 1), -1},
      {"set labelling of no point", rp::bgrSetItemLabelling(model, 1, 9, 1), -1},
      {"reset transparency of no point", rp::bgrResetItemTransparency(model, 1, 0), -1},
      {"reset labelling of no series", rp::bgrResetItemLabelling(model, 3, 1), -1},
      {"point transparency of no series", BGR_GetItemTransparency(graph, 2, 1, &out), -2},
      {"point transparency of no point", BGR_GetItemTransparency(graph, 1, 9, &out), -1},
  };
  for (const Case& c : refusals) EXPECT_EQ(c.result, c.expected) << c.what;

  // Point 1 has a value of its own that differs from the series', point 2 one equal to it, point 3 follows.
  EXPECT_EQ(BGR_SetItemTransparency(graph, 1, 1, 40), 0);
  EXPECT_EQ(BGR_SetItemTransparency(graph, 1, 2, 0), 0);
  model.dirty = false;
  EXPECT_EQ(rp::bgrSetSeriesTransparency(model, 1, 70), 70);
  EXPECT_TRUE(model.dirty);
  ASSERT_EQ(rp::bgrGetSeriesTransparency(model, 1, &out), 0);
  EXPECT_EQ(out, 70);
  const std::int32_t afterSeries[] = {70, 0, 70};
  for (int n = 1; n <= 3; ++n) {
    ASSERT_EQ(BGR_GetItemTransparency(graph, 1, n, &out), 0);
    EXPECT_EQ(out, afterSeries[n - 1]) << "point " << n;
  }
  model.dirty = false;
  EXPECT_EQ(rp::bgrResetItemTransparency(model, 1, 2), 0);
  EXPECT_TRUE(model.dirty);
  BGR_GetItemTransparency(graph, 1, 2, &out);
  EXPECT_EQ(out, 70) << "a reset point follows its series";

  // Any non-zero flag is 1; a change of the series' labelling makes every point follow it.
  EXPECT_EQ(rp::bgrSetItemLabelling(model, 1, 1, 5), 0);
  ASSERT_EQ(rp::bgrGetItemLabelling(model, 1, 1, &out), 0);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(rp::bgrGetItemLabelling(model, 1, 2, &out), 0);
  EXPECT_EQ(out, 0) << "the series' flag";
  EXPECT_EQ(rp::bgrSetItemLabelling(model, 1, 3, 0), 0);
  model.dirty = false;
  EXPECT_EQ(rp::bgrSetSeriesLabelling(model, 1, 1), 1);
  EXPECT_TRUE(model.dirty);
  for (int n = 1; n <= 3; ++n) {
    rp::bgrGetItemLabelling(model, 1, n, &out);
    EXPECT_EQ(out, 1) << "point " << n << " follows the series";
  }
  rp::bgrSetItemLabelling(model, 1, 2, 0);
  EXPECT_EQ(rp::bgrResetItemLabelling(model, 1, 2), 0);
  rp::bgrGetItemLabelling(model, 1, 2, &out);
  EXPECT_EQ(out, 1);

  // The point setter marks the picture stale before it looks for the point.
  model.dirty = false;
  EXPECT_EQ(BGR_SetItemTransparency(graph, 1, 9, 10), -1);
  EXPECT_TRUE(model.dirty);
}

TEST_F(GraphApi, HostValuesAndDataTypes) {
  BGR_CreateSeries(graph, T(u"S"), 0);
  std::u16string region = u"Köln";
  double amount = 12.5;
  BGRHostValue pair[2] = {};
  pair[0].type = 6;
  pair[0].value.pointer = const_cast<char16_t*>(region.c_str());
  pair[1].type = 4;
  pair[1].value.pointer = &amount;
  EXPECT_EQ(BGR_SetItemHostValue(graph, 1, 0, pair, 2), 0);
  EXPECT_EQ(Categories(), (std::vector<std::u16string>{u"Köln"}));
  EXPECT_EQ(Values(1), (std::vector<double>{12.5}));
  EXPECT_EQ(BGR_SetItemHostValue(graph, 1, 0, pair, 3), -2);
  pair[1].type = 15;
  EXPECT_EQ(BGR_SetItemHostValue(graph, 1, 0, pair, 2), -4);
  pair[1].flags = BGR_HOST_VALUE_NULL;
  EXPECT_EQ(BGR_SetItemHostValue(graph, 1, 1, pair, 2), 0);
  EXPECT_EQ(BGR_ItemIsNull(graph, 1, 1), 1);
  // Texts do not go on the value axis.
  EXPECT_EQ(BGR_InsertItemHostValue(graph, 1, 0, pair, 1), -1);

  // A date on the value axis switches the axis, emptying the series and keeping the categories...
  BGR_SetItem(graph, 1, 1, 3.0, T(u"Köln"));
  EXPECT_EQ(BGR_ValidItemDataType(graph, 2, 3), 1);
  int type = 0;
  BGR_GetValueDataType(graph, &type);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(BGR_GetItemCount(graph, 1), 0);
  EXPECT_EQ(BGR_GetCategoryCount(graph), 1);
  // ... unless the graph does not allow a change: then nothing goes.
  BGR_SetItem(graph, 1, 1, 3.0, T(u"Köln"));
  BGR_SetAllowDataTypeChange(graph, 0);
  EXPECT_EQ(BGR_ValidItemDataType(graph, 2, 2), 0);
  EXPECT_EQ(BGR_GetItemCount(graph, 1), 1);
  EXPECT_EQ(BGR_SetValueDataType(graph, 2), -1);
  BGR_SetAllowDataTypeChange(graph, 1);
  EXPECT_EQ(BGR_SetCategoryDataType(graph, 1), 1);
  EXPECT_EQ(BGR_SetCategoryDataType(graph, 6), -1);
  EXPECT_EQ(BGR_ValidItemDataType(graph, 0, 1), 1);
  EXPECT_EQ(BGR_ValidItemDataType(graph, 0, 2), 0);
  // A type change gives the axes the types of the new family: a pie's values are numbers, and stay numbers.
  BGR_SetGraphType(graph, 12);
  BGR_GetValueDataType(graph, &type);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(BGR_SetValueDataType(graph, 2), 1);
  EXPECT_EQ(BGR_SetValueDataType(graph, 3), -1);
}

TEST_F(GraphApi, AxisSettings) {
  EXPECT_EQ(BGR_SetAxisRoundToUnit(graph, 2, 3), -1);  // days on a number axis
  EXPECT_EQ(BGR_SetAxisRoundToUnit(graph, 2, 0), 0);
  EXPECT_EQ(BGR_SetAxisRoundToUnit(graph, 2, 8), 0);
  RPChar buffer[32] = {'x', 0};
  EXPECT_EQ(BGR_GetAxisMinValString(graph, 1, buffer, 32), nullptr);  // a text axis
  EXPECT_EQ(buffer[0], 0);
  double low = 10, high = 5;
  EXPECT_EQ(BGR_SetAxisMinMaxVal(graph, 2, &low, &high), -1);
  high = 250;
  EXPECT_EQ(BGR_SetAxisMinMaxVal(graph, 2, &low, &high), 0);
  EXPECT_EQ(BGR_GetAxisMaxVal(graph, 2), 250);
  EXPECT_EQ(S(BGR_GetAxisMaxValString(graph, 2, buffer, 32)), u"250");
  EXPECT_EQ(BGR_SetAxisMajorDivs(graph, 2, 4), 0);
  EXPECT_EQ(BGR_GetAxisMajorDivs(graph, 2), 4);
  EXPECT_EQ(BGR_SetAxisLabelEveryN(graph, 2, 3), 0);
  std::uint16_t every = 0;
  BGR_GetAxisLabelEveryN(graph, 2, &every);
  EXPECT_EQ(every, 3);
  EXPECT_EQ(BGR_GetAxisFrame(graph, 3), -1);  // no such axis
  EXPECT_EQ(BGR_SetAxisLabel(graph, 1, T(u"Städte")), 0);
  EXPECT_EQ(S(BGR_GetAxisLabel(graph, 1)), u"Städte");

  BGRAxisValues values{};
  ASSERT_EQ(BGR_GetAxisValues(graph, 2, &values), 0);
  EXPECT_EQ(values.majorDivs, 4);
  EXPECT_EQ(values.dataType, 2u);
  values.autoScale = 0;
  values.min = -5;
  values.max = 5;
  values.majorTic = 3;
  ASSERT_EQ(BGR_SetAxisValues(graph, 2, &values), 0);
  EXPECT_EQ(BGR_GetAxisMinVal(graph, 2), -5);
  EXPECT_EQ(BGR_GetAxisMajorTic(graph, 2), 3);
  EXPECT_EQ(BGR_GetAxisAutoScale(graph, 2), 0);

  // Date bounds on a date-time axis.
  ASSERT_EQ(BGR_SetCategoryDataType(graph, 3), 0);
  RPDateTime first{0, 124, 0, 1, 0, 0, 0, 0}, last{0, 124, 11, 31, 23, 0, 0, 0};
  EXPECT_EQ(BGR_SetAxisMinMaxValDateTime(graph, 1, &last, &first), -3);
  EXPECT_EQ(BGR_SetAxisMinMaxValDateTime(graph, 1, &first, &last), 0);
  RPDateTime read{};
  EXPECT_EQ(BGR_GetAxisMaxValDateTime(graph, 1, &read), 0);
  EXPECT_EQ(read.month, 11);
  EXPECT_EQ(BGR_SetAxisMinMaxValString(graph, 1, T(u"2024-03-01"), T(u"2024-02-01")), -3);
  EXPECT_EQ(BGR_SetAxisMinMaxValString(graph, 1, T(u"2024-03-01"), T(u"nonsense")), -2);
}

TEST_F(GraphApi, CopiesKeepOrderAndDeadHandlesAreRefused) {
  BGR_SetSeriesSort(graph, 2);
  BGR_SetSeriesSort(graph, 0);
  for (const char16_t* name : {u"M", u"Z", u"A"}) BGR_CreateSeries(graph, T(name), 0);
  BGR_SetSeriesSort(graph, 2);  // the sort runs now: Z, M, A
  BGR_SetItem(graph, 2, 0, 4.0, T(u"Q1"));
  BGRGraphHandle copy = BGR_CopyGraph(graph);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, graph);
  EXPECT_EQ(BGR_GetLastGraph(), copy);
  ASSERT_EQ(BGR_GetSeriesCount(copy), 3);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(S(BGR_GetSeriesName(copy, n)), S(BGR_GetSeriesName(graph, n)));
  EXPECT_EQ(BGR_GetItemNumber(copy, 2, 1, 1), 4.0);
  BGR_SetItem(graph, 2, 1, 8.0, T(u"Q1"));
  EXPECT_EQ(BGR_GetItemNumber(copy, 2, 1, 1), 4.0);

  EXPECT_EQ(BGR_DestroyGraph(copy), 0);
  // The destroyed graph is no longer the last graph, and its handle is refused everywhere.
  EXPECT_EQ(BGR_GetLastGraph(), nullptr);
  EXPECT_EQ(BGR_DestroyGraph(copy), -1);
  EXPECT_EQ(BGR_GetSeriesCount(copy), 0);
  EXPECT_EQ(BGR_CreateSeries(copy, T(u"X"), 0), -1);
  EXPECT_EQ(BGR_GetTitle(copy), nullptr);
  EXPECT_EQ(BGR_GetItemNumber(copy, 1, 1, 1), 0.0);
  EXPECT_EQ(BGR_CopyGraph(copy), nullptr);
  EXPECT_EQ(BGR_DestroyGraph(nullptr), -1);
  EXPECT_EQ(BGR_DumpStorage(copy, 0), -1);
  EXPECT_EQ(BGR_DumpStorage(graph, 0), 0);
}

TEST_F(GraphApi, ReCreatedFromADescription) {
  BGRGraphDescription description{};
  description.useDefaults = 1;
  description.width = 640;
  description.height = 480;
  description.color = 0x102030;
  description.bkColor = 0xF0E0D0;
  description.type = 12;
  BGRGraphHandle made = BGR_ReCreateGraph(nullptr, nullptr, &description);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(BGR_GetGraphType(made), 6);  // the defaults, not the record's type
  EXPECT_EQ(BGR_GetColor(made), 0x102030u);
  EXPECT_EQ(BGR_GetShadeColor(made), 0x787068u);
  EXPECT_EQ(BGR_GetFontHeight(made, 8), 24);
  // The texts are made on the record's colours.
  for (int kind : {1, 2, 8}) {
    BGRTextAttributes text{};
    ASSERT_EQ(BGR_GetDisplayAttributes(made, kind, &text), 0);
    EXPECT_EQ(text.textColor, 0x102030u) << kind;
  }
  BGR_DestroyGraph(made);

  description.useDefaults = 0;
  description.shadeColor = 0x010203;
  description.elevation = 120;  // taken as stored
  description.depthPercent = 50;
  description.gapPercent = 30;
  description.legendPosition = 2;
  std::u16string title = u"Umsatz";
  description.title = T(title);
  description.categorySort = 2;
  description.seriesSort = 0;
  description.valueAxis.dataType = 2;
  description.categoryAxis.dataType = 1;
  description.seriesAxis.dataType = 1;
  made = BGR_ReCreateGraph(nullptr, nullptr, &description);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(BGR_GetGraphType(made), 12);
  EXPECT_EQ(BGR_GetShadeColor(made), 0x010203u);
  EXPECT_EQ(BGR_GetElevation(made), 120);
  EXPECT_EQ(BGR_GetDepth(made), 50);
  EXPECT_EQ(BGR_GetGap(made), 30);
  EXPECT_EQ(BGR_GetLegend(made), 2);
  EXPECT_EQ(S(BGR_GetTitle(made)), u"Umsatz");
  int sort = 0;
  BGR_GetCategorySort(made, &sort);
  EXPECT_EQ(sort, 2);
  BGR_DestroyGraph(made);
  EXPECT_EQ(BGR_ReCreateGraph(nullptr, nullptr, nullptr), nullptr);
}

// Which calls make the picture stale: a change does, an unchanged value mostly does not.
TEST_F(GraphApi, CallsThatLeaveThePictureClean) {
  rp::BGRGraph& model = *rp::bgrResolveGraph(reinterpret_cast<rp::BGRHandleValue>(graph));
  struct Case {
    const char* what;
    std::int32_t (*call)(BGRGraphHandle);
    bool dirty;
  };
  const Case cases[] = {
      {"same type", [](BGRGraphHandle g) { return BGR_SetGraphType(g, 6); }, false},
      {"same colour", [](BGRGraphHandle g) { return BGR_SetColor(g, 0); }, false},
      {"same colour for all", [](BGRGraphHandle g) { return BGR_SetAllColors(g, 0); }, true},
      {"same category sort", [](BGRGraphHandle g) { return BGR_SetCategorySort(g, 1); }, false},
      {"label every n", [](BGRGraphHandle g) { return BGR_SetAxisLabelEveryN(g, 2, 3); }, false},
      {"fill", [](BGRGraphHandle g) { return BGR_SetFill(g, 2); }, false},
      {"new colour", [](BGRGraphHandle g) { return BGR_SetColor(g, 0x010101); }, true},
      {"elevation", [](BGRGraphHandle g) { return BGR_SetElevation(g, 10); }, true},
      {"round-to unit", [](BGRGraphHandle g) { return BGR_SetAxisRoundToUnit(g, 2, 8); }, false},
  };
  for (const Case& c : cases) {
    model.dirty = false;
    c.call(graph);
    EXPECT_EQ(model.dirty, c.dirty) << c.what;
  }
}

// Positions are whole numbers past 32767 as well.
TEST_F(GraphApi, PositionsPastSixteenBits) {
  for (int i = 1; i <= 33000; ++i) {
    double key = i;
    BGRHostValue value{};
    value.type = 4;
    value.value.pointer = &key;
    ASSERT_EQ(BGR_InsertCategoryHostValue(graph, 0, &value), i);
  }
  double last = 33000;
  BGRHostValue value{};
  value.type = 4;
  value.value.pointer = &last;
  EXPECT_EQ(BGR_FindCategoryHostValue(graph, &value), 33000);
}

// A position that no array can hold is refused with the call's failure answer, and nothing is made.
TEST_F(GraphApi, PositionsThatCannotBeHeldAreRefused) {
  BGR_CreateSeries(graph, T(u"S"), 0);
  const double xy[2] = {1.0, 2.0};
  double key = 5;
  BGRHostValue values[2]{};
  values[0].type = 4;
  values[0].value.pointer = &key;
  values[1].type = 4;
  values[1].value.pointer = &key;
  for (std::int32_t point : {0x7FFFFFFF, 0x40000000, (1 << 24) + 1}) {
    SCOPED_TRACE(point);
    EXPECT_EQ(BGR_SetItem(graph, 1, point, 3.0, nullptr), -1);
    EXPECT_EQ(BGR_InsertItem(graph, 1, point, 3.0, nullptr), -1);
    EXPECT_EQ(BGR_SetItemDouble(graph, 1, point, xy, 2), -1);
    EXPECT_EQ(BGR_InsertItemDouble(graph, 1, point, xy, 2), -1);
    EXPECT_EQ(BGR_SetItemHostValue(graph, 1, point, &values[1], 1), -1);
    EXPECT_EQ(BGR_InsertItemHostValue(graph, 1, point, &values[1], 1), -1);
    EXPECT_EQ(BGR_GetItemCount(graph, 1), 0);
  }
  BGR_SetGraphType(graph, 13);
  EXPECT_EQ(BGR_SetItemHostValue(graph, 1, 0x7FFFFFFF, values, 2), -1);
  EXPECT_EQ(BGR_GetItemCount(graph, 1), 0);
  // Positions a graph can show stay as they are.
  EXPECT_EQ(BGR_SetItemDouble(graph, 1, 100000, xy, 2), 0);
  EXPECT_EQ(BGR_GetItemCount(graph, 1), 100000);
}

// The answers that the header gives for a destroyed graph.
TEST(GraphHandles, DeadHandlesGetTheDocumentedAnswers) {
  BGRGraphHandle dead = BGR_CreateGraph(nullptr, nullptr, 0, 100, 100);
  BGR_DestroyGraph(dead);
  std::int32_t style = 0;
  std::uint32_t colour = 0;
  struct Case {
    const char* what;
    double answer, expected;
  };
  const Case cases[] = {
      {"series count", double(BGR_GetSeriesCount(dead)), 0},
      {"colour", double(BGR_GetColor(dead)), 0},
      {"shade", double(BGR_GetShadeColor(dead)), 0},
      {"item is null", double(BGR_ItemIsNull(dead, 1, 1)), 1},
      {"series line type", double(BGR_GetSeriesLineType(dead, 1, &style)), -2},
      {"series line colour", double(BGR_GetSeriesLineColor(dead, 1, &colour)), -2},
      {"item transparency", double(BGR_GetItemTransparency(dead, 1, 1, &style)), -2},
      {"item marker", double(BGR_GetItemBitmapEnum(dead, 1, 1, &style)), -2},
      {"valid data type", double(BGR_ValidItemDataType(dead, 1, 1)), -1},
      {"compute column", double(BGR_GetExpressionComputeColumnNumber(dead, 1)), 0},
      {"item number", BGR_GetItemNumber(dead, 1, 1, 1), 0.0},
      {"elevation", double(BGR_GetElevation(dead)), -1},
      {"category count", double(BGR_GetCategoryCount(dead)), -1},
      {"graph type", double(BGR_GetGraphType(dead)), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, c.expected) << c.what;
  EXPECT_EQ(BGR_GetTitle(dead), nullptr);
  EXPECT_EQ(BGR_CopyGraph(dead), nullptr);
}

// A copy has as many points as its source, empty slots at the end included.
TEST_F(GraphApi, CopiesKeepTrailingEmptyPoints) {
  BGR_CreateSeries(graph, T(u"S"), 0);
  for (const char16_t* name : {u"A", u"B", u"C"}) BGR_InsertCategory(graph, 0, T(name));
  BGR_SetItem(graph, 1, 0, 5.0, T(u"C"));  // points 1 and 2 stay empty
  BGR_SetCategorySort(graph, 2);           // C's point moves to 1; the empty slots to 2 and 3
  ASSERT_EQ(BGR_GetItemCount(graph, 1), 3);
  BGRGraphHandle copy = BGR_CopyGraph(graph);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(BGR_GetItemCount(copy, 1), 3);
  EXPECT_EQ(BGR_GetItemNumber(copy, 1, 1, 1), 5.0);
  EXPECT_EQ(BGR_ItemIsNull(copy, 1, 3), 1);
  BGR_DestroyGraph(copy);
}

// Seeded random calls on live and dead handles: every answer comes back without a fault.
TEST(GraphHandles, RandomCallsOnLiveAndDeadHandles) {
  std::mt19937 random(20261230);
  std::vector<BGRGraphHandle> handles;
  std::u16string names[] = {u"Nord", u"Süd", u"@OVERLAY\tPlan", u"", u"Ost"};
  for (int step = 0; step < 4000; ++step) {
    int choice = static_cast<int>(random() % 16);
    BGRGraphHandle g = handles.empty() ? nullptr : handles[random() % handles.size()];
    int a = static_cast<int>(random() % 7) - 1, b = static_cast<int>(random() % 7) - 1;
    const std::u16string& name = names[random() % 5];
    switch (choice) {
      case 0:
        handles.push_back(BGR_CreateGraph(nullptr, nullptr, 0, 300, 200));
        break;
      case 1:
        BGR_DestroyGraph(g);
        break;  // may leave a dead handle in the list
      case 2:
        handles.push_back(BGR_CopyGraph(g));
        break;
      case 3:
        BGR_CreateSeries(g, T(name), a);
        break;
      case 4:
        BGR_DestroySeries(g, a);
        break;
      case 5:
        BGR_SetItem(g, a, b, step, T(name));
        break;
      case 6:
        BGR_InsertItem(g, a, b, -step, random() % 2 ? T(name) : nullptr);
        break;
      case 7:
        BGR_DeleteCategory(g, T(name));
        break;
      case 8:
        BGR_SetCategorySort(g, a);
        break;
      case 9:
        BGR_SetSeriesSort(g, b);
        break;
      case 10:
        BGR_SetGraphType(g, static_cast<int>(random() % 19) - 1);
        break;
      case 11:
        BGR_Reset(g, a);
        break;
      case 12:
        BGR_SetItemNull(g, a, b);
        break;
      case 13:
        BGR_DeleteItem(g, a, b);
        break;
      case 14:
        BGR_GetItemNumber(g, a, b, static_cast<int>(random() % 3));
        break;
      case 15: {
        // A record of a random type whose pointer names what that type points to: a double, a decimal, a text or
        // a date-time record all fit in the storage.
        alignas(8) unsigned char storage[16] = {};
        double value = step;
        std::memcpy(storage, &value, sizeof value);
        BGRHostValue record{};
        record.type = static_cast<std::uint16_t>(random() % 16);
        record.value.pointer =
            record.type == 6 ? static_cast<void*>(const_cast<char16_t*>(name.c_str())) : static_cast<void*>(storage);
        if (record.type == 1 || record.type == 2 || record.type == 3 || record.type == 9 || record.type == 10) {
          record.value.int32Value = step;
        }
        BGR_SetCategoryDataType(g, static_cast<int>(random() % 6));
        BGR_SetItemHostValue(g, a, b, &record, 1);
        BGR_InsertCategoryHostValue(g, b, &record);
        break;
      }
    }
    for (int n = 1; n <= BGR_GetCategoryCount(g); ++n) BGR_GetCategoryLabel(g, n);
  }
  for (BGRGraphHandle g : handles) BGR_DestroyGraph(g);
}

}  // namespace
