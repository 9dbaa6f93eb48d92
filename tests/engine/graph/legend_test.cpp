// The legend model: its defaults and the geometry of its entries.

#include <gtest/gtest.h>

#include "engine/graph/category_list.h"
#include "engine/graph/colour_word.h"
#include "engine/graph/data_item.h"
#include "engine/graph/expression_anchor.h"
#include "engine/graph/graph.h"
#include "engine/graph/legend.h"
#include "engine/graph/series.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/value.h"

namespace rp {
namespace {

// Checks the legend as arithmetic, by calling Geometry and Measure directly, and as output, by
// letting Paint run against a recording sink. A stub anchor turns the series or category number it
// was last given into a predictable text such as "entry 3", so an expected text also shows which
// entry was asked for. The sink turns each call into one flat record in call order, and the tests
// filter these by kind. LegendGraph binds graph, anchor and sink together, and its sink keeps what
// earlier Paint calls added.
TEST(GraphLegend, StartsAtTheBottomWithACopyOfTheDefaultText) {
  BGRText defaults;
  defaults.font.faceName = u"Arial";
  BGRLegend legend(defaults);
  EXPECT_EQ(legend.position, BGRLegendPosition::Bottom);
  EXPECT_EQ(legend.legendText.font.faceName, u"Arial");
  legend.SetFontHeight(-11);
  EXPECT_EQ(legend.legendText.font.height, -11);
  // With autosize at 0 the font height is fixed: the -30 below is ignored and the earlier -11
  // stays. A fresh legend has autosize on, or the first call would have had no effect.
  legend.legendText.autosize = 0;
  legend.SetFontHeight(-30);
  EXPECT_EQ(legend.legendText.font.height, -11);
  EXPECT_EQ(defaults.font.height, bgrGetDefaultFont().height);  // the copy is the legend's own
}

TEST(GraphLegend, EntryGeometryOfAListOnTheLeftAndAlongTheBottom) {
  BGRLegend legend{BGRText()};
  legend.position = BGRLegendPosition::Left;
  // Four entries in a box at (10, 20), 100 wide and 200 high: the row step is (200 - 24) / 4 = 44,
  // and rows are placed by their bottom edge, so the first ends at 64. The key stands 10 in from
  // the left; the text starts after two such gaps and the key width of 16, at 46. A column step of
  // 0 means that entries run down.
  BGRLegendGeometry g = legend.Geometry(10, 20, 100, 200, 4, 400, 300, 32, false);
  EXPECT_EQ(g.padding, 16);
  EXPECT_EQ(g.rowStep, 44);
  EXPECT_EQ(g.keyWidth, 16);
  EXPECT_EQ(g.keyHeight, 12);
  EXPECT_EQ(g.firstRowBottom, 20 + 44);
  EXPECT_EQ(g.keyX, 10 + 10);
  EXPECT_EQ(g.textX, 10 + 20 + 16);
  EXPECT_EQ(g.columnStep, 0);

  legend.position = BGRLegendPosition::Bottom;
  // Five entries across 400: the column step is 370 / 5 = 74. The key height of 12 * 7 / 8 = 10.5
  // is cut to 10, and the text gets what the key and a gap of 10 leave, 74 - 24 = 50. The row step
  // is 0 because the entries share one row, whose bottom stands 12 above the box's edge at 300.
  g = legend.Geometry(0, 250, 400, 50, 5, 400, 300, 32, true);  // line keys are 7/8 as big
  EXPECT_EQ(g.columnStep, (400 - 30) / 5);
  EXPECT_EQ(g.keyWidth, 14);
  EXPECT_EQ(g.keyHeight, 10);
  EXPECT_EQ(g.rowStep, 0);
  EXPECT_EQ(g.firstRowBottom, 250 + 50 - 3 * 4);
  EXPECT_EQ(g.textWidth, 74 - (14 + 10));

  // Ten entries in 100 leave 70 / 10 = 7 for each column, less than the ordinary key width of 16,
  // so the key shrinks to 1 instead of running into the next column.
  g = legend.Geometry(0, 250, 100, 50, 10, 400, 300, 32, false);  // narrow columns: narrow keys
  EXPECT_EQ(g.columnStep, 7);
  EXPECT_EQ(g.keyWidth, 1);
}

// An anchor whose legend text names the series or category number: "entry 1", "entry 22".
class NumberingAnchor final : public BGRExpressionAnchor {
 public:
  // Series and category share the one field, so the latest call decides the text. Categories count
  // in elevens, which tells the text of category 2 from that of series 2.
  void SetSeries(std::int32_t position) override { row = position; }
  void SetCategory(std::int32_t position) override { row = position * 11; }
  int WriteValue(std::uint16_t, const BGRValue&) override { return 0; }
  std::uint16_t ComputeColumn(int displayKind) override { return static_cast<std::uint16_t>(displayKind); }
  std::unique_ptr<BGRValue> ReadComputed(std::uint16_t column, std::shared_ptr<BGRText> format) override {
    if (column != bgr_display_kind::kLegend) return nullptr;
    std::u16string text = u"entry ";
    for (char c : std::to_string(row)) text += static_cast<char16_t>(c);
    return std::make_unique<BGRStringValue>(format, text);
  }
  std::int32_t row = 0;
};

TEST(GraphLegend, MeasuresTheWidestEntryAsTheAnchorComputesIt) {
  BGRGraph graph(nullptr, 0, 400, 300);
  bgrCreateSeries(graph, u"Nord", 0);
  bgrCreateSeries(graph, u"Süd", 0);
  graph.categories->InsertText(u"a", 0, true);
  graph.categories->InsertText(u"b", 0, true);
  NumberingAnchor anchor;
  int width = -1, height = -1;
  EXPECT_EQ(graph.legend->Measure(graph, nullptr, width, height), -1);
  ASSERT_EQ(graph.legend->Measure(graph, &anchor, width, height), 0);
  // The expected size is measured with a copy of the legend's own text format, since it depends on
  // the font.
  BGRStringValue widest(std::make_shared<BGRText>(graph.legend->legendText), u"entry 2");
  int w = 0, h = 0;
  bgrMeasureText(widest, w, h);
  EXPECT_EQ(width, w);
  EXPECT_EQ(height, h);

  graph.SetType(BGRGraphType::Pie);  // one entry per category
  ASSERT_EQ(graph.legend->Measure(graph, &anchor, width, height), 0);
  BGRStringValue pieWidest(std::make_shared<BGRText>(graph.legend->legendText), u"entry 22");
  bgrMeasureText(pieWidest, w, h);
  EXPECT_EQ(width, w);

  // A legend with no position returns 1, apart from the error -1, and resets the width, so the
  // caller is not left with the one measured for the pie.
  graph.legend->position = BGRLegendPosition::None;
  EXPECT_EQ(graph.legend->Measure(graph, &anchor, width, height), 1);
  EXPECT_EQ(width, 0);
}

// One flat record serves every kind of element, so fields change meaning with the kind. A marker
// has its size in both width and height, a line has its length in width and its line style in
// type, and colours stay 0 for kinds that do not record them.
struct LegendPart {
  std::string kind;  // "box", "text", "key", "marker", "line"
  int x = 0, y = 0, width = 0, height = 0;
  int type = 0;  // the key's object type, the text's item type
  BGRSeries* series = nullptr;
  std::int32_t number = 0;
  std::uint32_t foreground = 0, background = 0;
  std::u16string text;
};

class RecordingLegendSink final : public BGRLegendElementSink {
 public:
  void AddLegendBox(const BGRLegendBox& box, const BGRDisplayAttributes& attrs) override {
    parts.push_back({"box",
                     box.left,
                     box.top,
                     box.width,
                     box.height,
                     8,
                     nullptr,
                     0,
                     attrs.Color(BGRColourRole::Foreground),
                     attrs.Color(BGRColourRole::Background),
                     {}});
  }
  // The sink owns the value it is handed, which is destroyed when the call ends, so its text is
  // copied out here.
  void AddEntryText(std::unique_ptr<BGRValue> text, int x, int y, const BGRLegendBox& box, int itemType,
                    BGRSeries* series, std::int32_t number) override {
    parts.push_back({"text", x, y, box.width, box.height, itemType, series, number, 0, 0, text->ToText(100)});
  }
  void AddKeyBox(const BGRLegendBox& box, const BGRDisplayAttributes& attrs, int objectType, BGRSeries* series,
                 std::int32_t number) override {
    parts.push_back({"key",
                     box.left,
                     box.top,
                     box.width,
                     box.height,
                     objectType,
                     series,
                     number,
                     attrs.Color(BGRColourRole::Foreground),
                     attrs.Color(BGRColourRole::Background),
                     {}});
  }
  void AddKeyMarker(BGRSeries& series, int x, int y, int size, std::int32_t number) override {
    parts.push_back({"marker", x, y, size, size, 1, &series, number, 0, 0, {}});
  }
  void AddKeyLine(BGRSeries& series, int x1, int x2, int y, std::int32_t lineStyle, const BGRDisplayAttributes*,
                  std::int32_t number) override {
    parts.push_back({"line", x1, y, x2 - x1, 0, lineStyle, &series, number, 0, 0, {}});
  }
  std::vector<LegendPart> Of(const std::string& kind) const {
    std::vector<LegendPart> out;
    for (const LegendPart& p : parts)
      if (p.kind == kind) out.push_back(p);
    return out;
  }
  std::vector<LegendPart> parts;
};

// A graph 400 by 300 with four series and a legend box of 100 by 200 at (10, 50).
struct LegendGraph {
  explicit LegendGraph(int series = 4) : graph(nullptr, 0, 400, 300) {
    for (int s = 1; s <= series; ++s) bgrCreateSeries(graph, std::u16string(1, char16_t(u'A' + s - 1)).c_str(), 0);
    graph.horizontalMargin = 30;
    graph.layout.SetArea(bgr_layout_area::kLegend, 10, 50, 100, 200);
    graph.legend->position = BGRLegendPosition::Left;
  }
  int Paint() { return graph.legend->Paint(graph, &anchor, sink); }
  BGRGraph graph;
  NumberingAnchor anchor;
  RecordingLegendSink sink;
};

TEST(GraphLegendPaint, EntriesOfAListOnTheLeftFollowTheWorkedExample) {
  LegendGraph g;
  ASSERT_EQ(g.Paint(), 0);
  // t 16, r (200 - 24) / 4 = 44, kw 16, kh 12, m 10.
  const std::vector<LegendPart> keys = g.sink.Of("key"), texts = g.sink.Of("text");
  ASSERT_EQ(keys.size(), 4u);
  ASSERT_EQ(texts.size(), 4u);
  // Entry 0 has its row bottom at 50 + 44 = 94, where its text is placed, and its key box of 12
  // starts at 82. The last row ends at 226, inside the box that ends at 250.
  for (int e = 0; e < 4; ++e) {
    EXPECT_EQ(keys[e].x, 20);
    EXPECT_EQ(keys[e].y, 50 + 44 * (e + 1) - 12);
    EXPECT_EQ(keys[e].width, 16);
    EXPECT_EQ(keys[e].height, 12);
    EXPECT_EQ(keys[e].type, 1);
    EXPECT_EQ(keys[e].series, g.graph.Series(e + 1));
    EXPECT_EQ(texts[e].x, 10 + 20 + 16);
    EXPECT_EQ(texts[e].y, 50 + 44 * (e + 1));
    EXPECT_EQ(texts[e].type, 1);
    EXPECT_EQ(texts[e].series, g.graph.Series(e + 1));
  }
  EXPECT_EQ(texts[2].text, u"entry 3");
  // The box under it all, in the entries' colours the other way round.
  const std::vector<LegendPart> box = g.sink.Of("box");
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(g.sink.parts.front().kind, "box");
  EXPECT_EQ(box[0].x, 10);
  EXPECT_EQ(box[0].height, 200);
}

TEST(GraphLegendPaint, EachPositionListsDownOrAcross) {
  struct Case {
    BGRLegendPosition position;
    int dx, dy;
  };
  // Across: c = (100 - 30) / 4 = 17.
  const Case cases[] = {{BGRLegendPosition::Left, 0, 44},
                        {BGRLegendPosition::Right, 0, 44},
                        {BGRLegendPosition::Top, 17, 0},
                        {BGRLegendPosition::Bottom, 17, 0}};
  for (const Case& c : cases) {
    LegendGraph g;
    g.graph.legend->position = c.position;
    ASSERT_EQ(g.Paint(), 0) << static_cast<int>(c.position);
    const std::vector<LegendPart> keys = g.sink.Of("key"), texts = g.sink.Of("text");
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[1].x - keys[0].x, c.dx) << static_cast<int>(c.position);
    EXPECT_EQ(keys[1].y - keys[0].y, c.dy) << static_cast<int>(c.position);
    // Three steps are checked against one product, so the step must be cut to a whole number
    // before it is multiplied: 3 * 17 = 51, where 3 * 17.5 would give 52.
    EXPECT_EQ(texts[3].x - texts[0].x, 3 * c.dx) << static_cast<int>(c.position);
    // A row along the bottom of the box stands 3 t above its bottom edge.
    if (c.dy == 0) {
      EXPECT_EQ(texts[0].y, 50 + 200 - 3 * 16) << static_cast<int>(c.position);
    }
  }
  LegendGraph none;
  none.graph.legend->position = BGRLegendPosition::None;
  EXPECT_EQ(none.Paint(), 1);
  EXPECT_TRUE(none.sink.parts.empty());
}

TEST(GraphLegendPaint, ListsOnlyTheEntriesItsBoxHolds) {
  LegendGraph g(40);
  // There are forty series but room for 8. The limit also replaces the series count in the row
  // step, which would be only 176 / 40 = 4 if all of them shared the height.
  g.graph.legend->entriesShown = 8;
  ASSERT_EQ(g.Paint(), 0);
  const std::vector<LegendPart> keys = g.sink.Of("key"), texts = g.sink.Of("text");
  ASSERT_EQ(keys.size(), 8u);
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts[7].text, u"entry 8");
  // Rows of (200 - 24) / 8 = 22 fill the box of 200 at (10, 50).
  EXPECT_EQ(texts[7].y, 50 + 8 * 22);
  EXPECT_LE(keys[7].y + keys[7].height, 50 + 200);
}

TEST(GraphLegendPaint, FewEntriesAndMissingTexts) {
  LegendGraph line(1);
  line.graph.SetType(BGRGraphType::Line);
  EXPECT_EQ(line.Paint(), 3);  // one series: no legend
  EXPECT_TRUE(line.sink.parts.empty());

  LegendGraph pie(1);
  pie.graph.SetType(BGRGraphType::Pie);
  // A pie counts categories, not series, so its single series is enough but an empty category list
  // gives 2. The sink is not cleared before the next Paint, so the single key found after it shows
  // that this call added none.
  EXPECT_EQ(pie.Paint(), 2);  // no category
  pie.graph.categories->InsertText(u"Jan", 0, true);
  ASSERT_EQ(pie.Paint(), 0);
  EXPECT_EQ(pie.sink.Of("key").size(), 1u);
  EXPECT_EQ(pie.sink.Of("text").back().text, u"entry 11");  // the category's text
  EXPECT_EQ(pie.sink.Of("text").back().type, 3);

  // An anchor that computes no legend text.
  class SilentAnchor final : public BGRExpressionAnchor {
    // These overrides are private here and are reached through the base class. ComputeColumn still
    // answers with a column number, so the -1 below comes from ReadComputed returning null.
    void SetSeries(std::int32_t) override {}
    void SetCategory(std::int32_t) override {}
    int WriteValue(std::uint16_t, const BGRValue&) override { return 0; }
    std::uint16_t ComputeColumn(int) override { return 1; }
    std::unique_ptr<BGRValue> ReadComputed(std::uint16_t, std::shared_ptr<BGRText>) override { return nullptr; }
  } silent;
  LegendGraph g;
  EXPECT_EQ(g.graph.legend->Paint(g.graph, &silent, g.sink), -1);
  EXPECT_TRUE(g.sink.Of("text").empty());
}

TEST(GraphLegendPaint, OverlaysComeFirstWithLineOrMarkerKeys) {
  LegendGraph g(3);
  g.graph.SetType(BGRGraphType::Bar);
  g.graph.legend->position = BGRLegendPosition::Left;
  BGRSeries& overlay = *g.graph.Series(3);
  ASSERT_EQ(overlay.SetOverlay(true, 3), 0);
  ASSERT_EQ(g.Paint(), 0);
  const std::vector<LegendPart> texts = g.sink.Of("text");
  ASSERT_EQ(texts.size(), 3u);
  // Series 3 moves to the front as an overlay while the others keep their order, so an entry's row
  // does not follow from its series number.
  EXPECT_EQ(texts[0].series, &overlay);
  EXPECT_EQ(texts[1].series, g.graph.Series(1));
  EXPECT_EQ(texts[2].series, g.graph.Series(2));
  // The overlay's marker in the middle of the first key box, the bars' series as filled boxes below it.
  const std::vector<LegendPart> markers = g.sink.Of("marker"), keys = g.sink.Of("key");
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].series, &overlay);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_LT(markers[0].y, keys[0].y);
  EXPECT_EQ(keys[0].series, g.graph.Series(1));

  // Without a marker the overlay's key is its line across the key box.
  overlay.SetMarker(bgr_marker::kNone);
  // A fresh sink is needed, because g.sink still holds the marker of the first Paint. The key box
  // compared with below belongs to series 1; the overlay's line must match its x and width
  // although it lies in another row.
  RecordingLegendSink again;
  ASSERT_EQ(g.graph.legend->Paint(g.graph, &g.anchor, again), 0);
  const std::vector<LegendPart> lines = again.Of("line");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].series, &overlay);
  EXPECT_EQ(lines[0].x, keys[0].x);
  EXPECT_EQ(lines[0].width, keys[0].width);
}

TEST(GraphLegendPaint, PieKeysTakeAPointsOwnColourElseThePalettes) {
  LegendGraph g(1);
  g.graph.SetType(BGRGraphType::Pie);
  g.graph.legend->position = BGRLegendPosition::Left;
  BGRSeries& series = *g.graph.Series(1);
  for (const char16_t* name : {u"a", u"b", u"c", u"d"}) g.graph.categories->InsertText(name, 0, true);
  // The points have to be made first, since Point(3) is dereferenced on the next line.
  for (int n = 1; n <= 4; ++n) series.PointMade(n);
  series.Point(3)->SetColor(BGRColourRole::Foreground, 0x123456);
  ASSERT_EQ(g.Paint(), 0);
  const std::vector<LegendPart> keys = g.sink.Of("key");
  ASSERT_EQ(keys.size(), 4u);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(keys[i - 1].type, 3);
    EXPECT_EQ(keys[i - 1].number, i);
    // The palette goes by category number, not series number: keys 1, 2 and 4 take default colours
    // 1, 2 and 4, and the colour set on point 3 leaves its neighbours alone.
    EXPECT_EQ(keys[i - 1].foreground, i == 3 ? 0x123456u : bgrDefaultSeriesColor(i)) << i;
  }
}

}  // namespace
}  // namespace rp
