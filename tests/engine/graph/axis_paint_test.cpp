// Axis painting: what the axis painters describe of walls, lines, tics, grids and labels for a laid-out graph.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/graph/axis.h"
#include "engine/graph/axis_paint.h"
#include "engine/graph/bar_geometry.h"
#include "engine/graph/category_list.h"
#include "engine/graph/graph.h"
#include "engine/graph/projection.h"
#include "engine/graph/series.h"
#include "engine/graph/value.h"
#include "runtime/value/date_time.h"
#include "support/graph_echo_anchor.h"

namespace rp {
namespace {

using bgr_layout_area::kPlot;
using bgr_layout_area::kVerticalLabels;

struct LineRecord {
  int owner;
  BGRPoint3 from, to;
  bool threeD;
  std::int32_t style, tag;
};
struct WallRecord {
  int owner;
  std::array<BGRPoint3, 4> corners;
  std::int32_t frame;
  bool shaded;
};
struct LabelRecord {
  int owner;
  std::u16string text;
  BGRAxisLabel label;
  bool threeD;
};

class RecordingSink final : public BGRAxisElementSink {
 public:
  void AddLine(BGRAxis& owner, const BGRPoint3& from, const BGRPoint3& to, bool threeD, std::int32_t style,
               std::int32_t tag) override {
    lines.push_back({owner.ClickedObjectType(), from, to, threeD, style, tag});
  }
  void AddWall(BGRAxis& owner, const std::array<BGRPoint3, 4>& corners, std::int32_t frame, bool shaded) override {
    walls.push_back({owner.ClickedObjectType(), corners, frame, shaded});
  }
  void AddLabel(BGRAxis& owner, BGRAxisLabel label, bool threeD) override {
    std::u16string text = label.text->ToText(100);
    labels.push_back({owner.ClickedObjectType(), std::move(text), std::move(label), threeD});
  }

  // The lines of an axis type with a tag; with `lying` only those that run across (true) or up (false).
  std::vector<LineRecord> Lines(int owner, std::int32_t tag, std::optional<bool> lying = {}) const {
    std::vector<LineRecord> out;
    for (const LineRecord& l : lines)
      if (l.owner == owner && l.tag == tag && (!lying || *lying == (l.from.y == l.to.y))) out.push_back(l);
    return out;
  }
  std::size_t Count(int owner) const {
    return std::count_if(lines.begin(), lines.end(), [&](const LineRecord& l) { return l.owner == owner; }) +
           std::count_if(walls.begin(), walls.end(), [&](const WallRecord& w) { return w.owner == owner; }) +
           std::count_if(labels.begin(), labels.end(), [&](const LabelRecord& l) { return l.owner == owner; });
  }

  std::vector<LineRecord> lines;
  std::vector<WallRecord> walls;
  std::vector<LabelRecord> labels;
};

constexpr int kCategoryAxis = 10, kValueAxis = 11, kSeriesAxis = 9;

// A Column graph 400 by 300 whose plot runs from x 50 to 350 and from y 20 to 220, with three categories, two
// series and a value axis from -50 to 100 in steps of 50.
struct PaintedGraph {
  PaintedGraph() : graph(nullptr, 0, 400, 300) {
    graph.layout.SetArea(kPlot, 50, 20, 300, 200);
    graph.layout.SetArea(kVerticalLabels, 10, 20, 30, 200);
    for (const char16_t* name : {u"Nord", u"Süd"}) bgrCreateSeries(graph, name, 0);
    for (const char16_t* name : {u"Jan", u"Feb", u"Mär"}) graph.categories->InsertText(name, 0, true);
    auto numbers = std::make_shared<BGRText>();
    BGRNumberValue low(numbers, -40), high(numbers, 95);
    graph.valueAxis->Scale(&low, &high);
    BGRStringValue first(numbers, u"Jan"), last(numbers, u"Mär");
    graph.categoryAxis->Scale(&first, &last);
    for (BGRAxis* axis : {graph.valueAxis.get(), graph.categoryAxis.get(), graph.seriesAxis.get()}) {
      axis->majorTickLength = 4;
      axis->minorTickLength = 2;
    }
  }
  void Front() { bgrPaintAxesFrontTo(graph, sink, &anchor, nullptr); }

  BGRGraph graph;
  EchoAnchor anchor;
  RecordingSink sink;
};

TEST(GraphAxisPaint, TicExtentsAndLogSubTics) {
  struct Case {
    BGRTicType type;
    int direction;
    std::pair<int, int> ends;
  };
  const Case cases[] = {
      {BGRTicType::Inside, 1, {96, 100}},   {BGRTicType::Inside, -1, {100, 104}}, {BGRTicType::Outside, -1, {96, 100}},
      {BGRTicType::Outside, 1, {100, 104}}, {BGRTicType::Straddle, 1, {96, 104}}, {BGRTicType::None, -1, {100, 100}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bgrTicExtent(c.type, 4, 100, c.direction), c.ends) << static_cast<int>(c.type) << c.direction;
  // log10 of 2..9 of a decade 100 long, rounded half away from zero; k outside 2-9 gives an end.
  const int expected[] = {30, 48, 60, 70, 78, 85, 90, 95};
  for (int k = 2; k <= 9; ++k) EXPECT_EQ(bgrLogMinorTicPosition(0, 100, k), expected[k - 2]) << k;
  EXPECT_EQ(bgrLogMinorTicPosition(200, 100, 2), 170);
  EXPECT_EQ(bgrLogMinorTicPosition(200, 100, 1), 200);
  EXPECT_EQ(bgrLogMinorTicPosition(200, 100, 10), 100);
}

TEST(GraphAxisPaint, ValueLabelsWalkUpFromTheOriginThenDownAndSkipByLabelEveryN) {
  PaintedGraph p;
  BGRAxis& values = *p.graph.valueAxis;
  values.labelEveryN = 2;
  p.Front();
  std::vector<std::u16string> texts;
  std::vector<int> anchorsY;
  for (const LabelRecord& l : p.sink.labels) {
    if (l.owner != kValueAxis) continue;
    texts.push_back(l.text);
    anchorsY.push_back(static_cast<int>(l.label.anchor.y));
    EXPECT_EQ(l.label.anchor.x, 50 - 6);  // left of the plot by one and a half tics
    EXPECT_EQ(l.label.alignment, BGRAlignment::Right);
    EXPECT_EQ(l.label.anchoring, BGRAnchoring::Top);
    EXPECT_TRUE(l.label.outline.empty());
    EXPECT_FALSE(l.threeD);
  }
  // 0 and 100 going up (50 skipped), then -50 going down.
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"0", u"100", u"-50"}));
  // Unrotated labels are centred on their division: moved up by half their height.
  int w = 0, h = 0;
  values.MeasureLabels(&p.anchor, w, h);
  EXPECT_EQ(anchorsY, (std::vector<int>{153 - h / 2, 20 - h / 2, 220 - h / 2}));

  // Every division has its tic, skipped labels too: outside, from the axis 4 to the left, one pixel longer.
  std::set<int> ticsY;
  for (const LineRecord& l : p.sink.Lines(kValueAxis, kBgrAxisTicTag)) {
    EXPECT_EQ(l.from.x, 46);
    EXPECT_EQ(l.to.x, 51);
    ticsY.insert(static_cast<int>(l.from.y));
  }
  EXPECT_EQ(ticsY, (std::set<int>{20, 87, 153, 220}));

  // The origin line across the plot is the category axis'.
  const std::vector<LineRecord> origin = p.sink.Lines(kCategoryAxis, kBgrAxisTicTag, true);
  ASSERT_FALSE(origin.empty());
  EXPECT_EQ(origin.front().from.y, 153);
  EXPECT_EQ(origin.front().from.x, 50);
  EXPECT_EQ(origin.front().to.x, 350);
  EXPECT_EQ(origin.front().style, static_cast<std::int32_t>(BGRAxisLine::Solid));

  // The value axis line on the left edge.
  const std::vector<LineRecord> axisLines = p.sink.Lines(kValueAxis, kBgrAxisLineTag);
  ASSERT_EQ(axisLines.size(), 1u);
  EXPECT_EQ(axisLines[0].from.x, 50);
  EXPECT_EQ(axisLines[0].from.y, 220);
  EXPECT_EQ(axisLines[0].to.y, 20);
}

TEST(GraphAxisPaint, AnAxisWithoutLineAddsNothingAndAPieHasNoAxes) {
  PaintedGraph p;
  p.graph.valueAxis->primaryLine = BGRAxisLine::None;
  p.graph.valueAxis->majorGridLine = BGRAxisLine::Solid;
  p.Front();
  EXPECT_EQ(p.sink.Count(kValueAxis), 0u);
  EXPECT_GT(p.sink.Count(kCategoryAxis), 0u);

  PaintedGraph pie;
  pie.graph.SetType(BGRGraphType::Pie);
  pie.graph.layout.SetArea(kPlot, 50, 20, 300, 200);
  pie.Front();
  bgrPaintAxesBackTo(pie.graph, pie.sink, &pie.anchor, nullptr);
  EXPECT_TRUE(pie.sink.lines.empty() && pie.sink.walls.empty() && pie.sink.labels.empty());
}

TEST(GraphAxisPaint, RotatedLabelsChangeAlignmentAndAnchoring) {
  struct Case {
    int escapement;
    BGRAlignment alignment;
    BGRAnchoring anchoring;
    bool outline;
  };
  const Case cases[] = {
      {0, BGRAlignment::Right, BGRAnchoring::Top, false},     {900, BGRAlignment::Centre, BGRAnchoring::Bottom, false},
      {-900, BGRAlignment::Centre, BGRAnchoring::Top, false},  // 2700: left-aligned labels would anchor below
      {300, BGRAlignment::Right, BGRAnchoring::Bottom, true}, {3000, BGRAlignment::Right, BGRAnchoring::Baseline, true},
      {3300, BGRAlignment::Right, BGRAnchoring::Top, true},
  };
  for (const Case& c : cases) {
    PaintedGraph p;
    p.graph.valueAxis->labelText->font.escapement = c.escapement;
    p.Front();
    bool seen = false;
    for (const LabelRecord& l : p.sink.labels) {
      if (l.owner != kValueAxis) continue;
      seen = true;
      EXPECT_EQ(l.label.alignment, c.alignment) << c.escapement;
      EXPECT_EQ(l.label.anchoring, c.anchoring) << c.escapement;
      EXPECT_EQ(l.label.outline.size(), c.outline ? 5u : 0u) << c.escapement;
      if (c.outline) {
        EXPECT_EQ(l.label.outline.front(), l.label.outline.back());
      }
      // Only unrotated labels are lifted onto their division.
      if (c.escapement != 0 && l.text == u"0") {
        EXPECT_EQ(l.label.anchor.y, 153) << c.escapement;
      }
    }
    EXPECT_TRUE(seen);
  }
}

TEST(GraphAxisPaint, LabelsAlongALyingAxisAreCentredOnTheirDivisions) {
  // A text object that is left-aligned (as one read from a definition is) still centres the labels under their
  // tics, in the column and the bar family alike.
  for (BGRGraphType kind : {BGRGraphType::Column, BGRGraphType::Bar}) {
    const auto type = static_cast<std::int32_t>(kind);
    PaintedGraph p;
    p.graph.SetType(kind);
    p.graph.layout.SetArea(kPlot, 50, 20, 300, 200);
    BGRAxis& lying = kind == BGRGraphType::Bar ? *p.graph.valueAxis : *p.graph.categoryAxis;
    lying.labelText->alignment = BGRAlignment::Left;
    p.Front();
    int seen = 0;
    for (const LabelRecord& l : p.sink.labels)
      if (l.owner == lying.ClickedObjectType()) {
        ++seen;
        EXPECT_EQ(l.label.alignment, BGRAlignment::Centre) << type;
        EXPECT_EQ(l.label.boxLeft + l.label.boxWidth / 2, static_cast<int>(l.label.anchor.x)) << type;
      }
    EXPECT_GE(seen, 3) << type;
  }
}

TEST(GraphAxisPaint, TurnedLabelsUnderALyingAxisEndAtTheLabelLine) {
  struct Case {
    int escapement;
    BGRAlignment alignment;
    BGRAnchoring anchoring;
    bool moved;  // a label turned upright is centred on its division
  };
  const Case cases[] = {
      {450, BGRAlignment::Right, BGRAnchoring::Top, false},
      {900, BGRAlignment::Right, BGRAnchoring::Bottom, true},
      {2700, BGRAlignment::Left, BGRAnchoring::Bottom, true},
      {3150, BGRAlignment::Left, BGRAnchoring::Top, false},
  };
  for (const Case& c : cases) {
    PaintedGraph p;
    p.graph.categoryAxis->labelText->font.escapement = c.escapement;
    p.graph.categoryAxis->labelText->font.height = -12;
    p.Front();
    std::vector<int> xs;
    for (const LabelRecord& l : p.sink.labels) {
      if (l.owner != kCategoryAxis) continue;
      EXPECT_EQ(l.label.alignment, c.alignment) << c.escapement;
      EXPECT_EQ(l.label.anchoring, c.anchoring) << c.escapement;
      EXPECT_EQ(l.label.anchor.y, 220 + 6) << c.escapement;
      xs.push_back(static_cast<int>(l.label.anchor.x));
    }
    ASSERT_EQ(xs.size(), 3u);
    const int shift = c.moved ? (c.escapement == 900 ? 6 : -6) : 0;
    EXPECT_EQ(xs[0], 110 + shift) << c.escapement;
  }
}

TEST(GraphAxisPaint, LogAxisMinorTicsFallOnTheDecadeFractions) {
  PaintedGraph p;
  BGRAxis& values = *p.graph.valueAxis;
  values.scaleType = BGRScaleType::Log10;
  values.min = 1;
  values.max = 1000;
  values.majorStep = 1;
  values.divisions = 3;
  values.minorDivs = 1;
  values.minorTic = BGRTicType::Outside;
  p.Front();
  std::vector<int> minor;
  int majors = 0;
  for (const LineRecord& l : p.sink.Lines(kValueAxis, kBgrAxisTicTag)) {
    if (l.from.x == 48) minor.push_back(static_cast<int>(l.from.y));  // minor tics are 2 long
    if (l.from.x == 46) ++majors;
  }
  EXPECT_EQ(majors, 4);
  ASSERT_EQ(minor.size(), 24u);  // eight in each of three decades
  // The first decade, from y 220 up to 153, one division of 67 pixels.
  const std::vector<int> decade(minor.begin(), minor.begin() + 8);
  std::vector<int> expected;
  for (int k = 2; k <= 9; ++k) expected.push_back(bgrLogMinorTicPosition(153 + 67, 153, k));
  EXPECT_EQ(decade, expected);
  // No origin line: the range does not hold 0.
  EXPECT_TRUE(p.sink.Lines(kCategoryAxis, kBgrAxisTicTag, true).empty());
}

TEST(GraphAxisPaint, CategoryLabelsStandInTheirGroupsOrOnTheDivisions) {
  PaintedGraph column;
  column.Front();
  std::vector<std::pair<std::u16string, int>> placed;
  for (const LabelRecord& l : column.sink.labels)
    if (l.owner == kCategoryAxis) placed.emplace_back(l.text, static_cast<int>(l.label.anchor.x));
  // Three groups over 300 pixels: a pitch of 90 with 30 of gap, the first in the middle of the first group.
  ASSERT_EQ(bgrGetCategoryPitch(column.graph, 300), 90);
  ASSERT_EQ(bgrGetCategoryGapWidth(column.graph, 300), 30);
  EXPECT_EQ(placed, (std::vector<std::pair<std::u16string, int>>{{u"1:Feb", 110}, {u"2:Jan", 200}, {u"3:Mär", 290}}));
  for (const LabelRecord& l : column.sink.labels)
    if (l.owner == kCategoryAxis) {
      EXPECT_EQ(l.label.anchor.y, 220 + 6);
    }

  PaintedGraph line;
  line.graph.SetType(BGRGraphType::Line);
  line.graph.layout.SetArea(kPlot, 50, 20, 300, 200);
  line.graph.categoryAxis->labelEveryN = 2;
  line.Front();
  std::vector<int> xs, ticsX;
  for (const LabelRecord& l : line.sink.labels)
    if (l.owner == kCategoryAxis) xs.push_back(static_cast<int>(l.label.anchor.x));
  for (const LineRecord& l : line.sink.Lines(kCategoryAxis, kBgrAxisTicTag, false))
    ticsX.push_back(static_cast<int>(l.from.x));
  // On the division points from the left edge; a skipped category has no tic either. The tics stand again on the
  // value axis' origin line.
  EXPECT_EQ(xs, (std::vector<int>{50, 350}));
  EXPECT_EQ(ticsX, (std::vector<int>{50, 50, 350, 350}));
}

TEST(GraphAxisPaint, ThreeDimensionalWallsBelongToTheirAxesAndTheSeriesLabelsStandInTheirRows) {
  PaintedGraph p;
  p.graph.SetType(BGRGraphType::Column3D);
  p.graph.layout.SetArea(kPlot, 50, 20, 300, 200);
  BGRViewProjection projection;
  projection.SetUp(bgrViewOf(p.graph));
  bgrPaintAxesBackTo(p.graph, p.sink, &p.anchor, &projection);
  const int depth = bgrDepthPixels(p.graph);
  ASSERT_EQ(depth, 300);
  std::set<int> owners;
  for (const WallRecord& w : p.sink.walls) owners.insert(w.owner);
  EXPECT_EQ(owners, (std::set<int>{kSeriesAxis, kCategoryAxis, kValueAxis}));
  for (const WallRecord& w : p.sink.walls) {
    if (w.owner == kSeriesAxis) {  // the back wall
      for (const BGRPoint3& c : w.corners) EXPECT_EQ(c.z, depth);
    }
    if (w.owner == kCategoryAxis) {  // the floor
      for (const BGRPoint3& c : w.corners) EXPECT_EQ(c.y, 220);
      EXPECT_TRUE(w.shaded);
    }
  }
  // The series axis runs along the depth at the lower corner of the value axis' side.
  const std::vector<LineRecord> seriesLine = p.sink.Lines(kSeriesAxis, kBgrAxisLineTag);
  ASSERT_FALSE(seriesLine.empty());
  EXPECT_TRUE(seriesLine[0].threeD);
  EXPECT_EQ(seriesLine[0].from.z, 0);
  EXPECT_EQ(seriesLine[0].to.z, depth);

  RecordingSink front;
  bgrPaintAxesFrontTo(p.graph, front, &p.anchor, &projection);
  std::vector<std::pair<std::u16string, int>> rows;
  for (const LabelRecord& l : front.labels)
    if (l.owner == kSeriesAxis) rows.emplace_back(l.text, static_cast<int>(l.label.anchor.z));
  // Seen from the left the series labels stand right of the plot, row k of 2 at k * depth / 3.
  EXPECT_EQ(rows, (std::vector<std::pair<std::u16string, int>>{{u"1:Nord", 100}, {u"2:Süd", 200}}));
  for (const LabelRecord& l : front.labels)
    if (l.owner == kSeriesAxis) {
      EXPECT_EQ(l.label.anchor.x, 350 + 6);
      EXPECT_EQ(l.label.alignment, BGRAlignment::Left);
      EXPECT_TRUE(l.threeD);
    }
  // The painters answer -1 for an axis they do not serve.
  BGRAxisPainter painter(p.graph, front, &p.anchor, &projection);
  EXPECT_EQ(painter.PaintSeries(*p.graph.valueAxis, 50, 350, 220, 20, 0, depth), -1);
  EXPECT_EQ(painter.PaintSeriesBack(*p.graph.categoryAxis, 50, 350, 220, 20, 0, depth), -1);
  EXPECT_EQ(painter.PaintVertical(*p.graph.seriesAxis, 50, 350, 220, 20, 0, depth), -1);
}

TEST(GraphAxisPaint, ThePassesGoFromTheSeriesToTheCategoryToTheValueAxis) {
  // Equal order keys paint in the order they were made: the category axis comes before the value axis also where
  // it stands upright.
  for (BGRGraphType kind : {BGRGraphType::Column3D, BGRGraphType::Bar3D}) {
    const auto type = static_cast<std::int32_t>(kind);
    PaintedGraph p;
    p.graph.SetType(kind);
    p.graph.layout.SetArea(kPlot, 50, 20, 300, 200);
    BGRViewProjection projection;
    projection.SetUp(bgrViewOf(p.graph));
    bgrPaintAxesBackTo(p.graph, p.sink, &p.anchor, &projection);
    std::vector<int> walls;
    for (const WallRecord& w : p.sink.walls) walls.push_back(w.owner);
    EXPECT_EQ(walls, (std::vector<int>{kSeriesAxis, kCategoryAxis, kValueAxis})) << type;

    RecordingSink front;
    bgrPaintAxesFrontTo(p.graph, front, &p.anchor, &projection);
    std::vector<int> owners;
    for (const LabelRecord& l : front.labels)
      if (owners.empty() || owners.back() != l.owner) owners.push_back(l.owner);
    EXPECT_EQ(owners, (std::vector<int>{kSeriesAxis, kCategoryAxis, kValueAxis})) << type;
  }
  // A series axis that is not shown has no grid either.
  PaintedGraph hidden;
  hidden.graph.SetType(BGRGraphType::Column3D);
  hidden.graph.layout.SetArea(kPlot, 50, 20, 300, 200);
  hidden.graph.seriesAxis->primaryLine = BGRAxisLine::None;
  hidden.graph.seriesAxis->majorGridLine = BGRAxisLine::Solid;
  BGRViewProjection projection;
  projection.SetUp(bgrViewOf(hidden.graph));
  bgrPaintAxesBackTo(hidden.graph, hidden.sink, &hidden.anchor, &projection);
  bgrPaintAxesFrontTo(hidden.graph, hidden.sink, &hidden.anchor, &projection);
  EXPECT_EQ(hidden.sink.Count(kSeriesAxis), 0u);
  EXPECT_GT(hidden.sink.Count(kValueAxis), 0u);
}

TEST(GraphAxisPaint, DateLabelsStandWhereTheirDatesFall) {
  PaintedGraph p;
  p.graph.SetType(BGRGraphType::Line);
  p.graph.layout.SetArea(kPlot, 50, 20, 300, 200);
  BGRAxis& values = *p.graph.valueAxis;
  ASSERT_EQ(values.SetDataType(BGRDataType::Date), 0);
  runtime::DateTime first, last;
  runtime::shDateTimeBuild(first, 2026, 1, 1, runtime::kNoTime, 0, 0, 0);
  runtime::shDateTimeBuild(last, 2026, 11, 20, runtime::kNoTime, 0, 0, 0);
  auto dates = std::make_shared<BGRText>();
  BGRDateTimeValue from(dates, &first), to(dates, &last);
  ASSERT_EQ(values.SetRoundToUnit(BGRRoundUnit::Months), 0);
  ASSERT_EQ(values.Scale(&from, &to), 0);
  ASSERT_EQ(values.stepUnit, BGRRoundUnit::Months);
  ASSERT_EQ(values.majorStep, 2);
  p.Front();
  std::vector<int> ticsY;
  for (const LineRecord& l : p.sink.Lines(kValueAxis, kBgrAxisTicTag)) ticsY.push_back(static_cast<int>(l.from.y));
  ASSERT_GE(ticsY.size(), 4u);
  // Two months from January are 59 days, from March 61: the steps differ, as their data do.
  const int fromJanuary = ticsY[0] - ticsY[1], fromMarch = ticsY[1] - ticsY[2];
  EXPECT_LT(fromJanuary, fromMarch);
  std::vector<int> expected;
  for (int month = 1; month <= 7; month += 2) {
    runtime::DateTime at;
    runtime::shDateTimeBuild(at, 2026, month, 1, runtime::kNoTime, 0, 0, 0);
    BGRDateTimeValue value(dates, &at);
    expected.push_back(values.DateTimeToPosition(220, 20, &value));
  }
  EXPECT_EQ(std::vector<int>(ticsY.begin(), ticsY.begin() + 4), expected);
}

TEST(GraphAxisPaint, DateCategoriesOfALineGraphStandAtTheirDatesAsTheirData) {
  // Scaled as a paint scales it, the category axis spans its first to its last date: its months stand where the
  // line's points do, at their dates (1 February is 31 of the 90 days in), and not all at the left edge.
  PaintedGraph p;
  p.graph.SetType(BGRGraphType::Line);
  p.graph.layout.SetArea(kPlot, 50, 20, 300, 200);
  BGRAxis& months = *p.graph.categoryAxis;
  ASSERT_EQ(months.SetDataType(BGRDataType::Date), 0);
  p.graph.categories->Clear();
  auto dates = std::make_shared<BGRText>();
  for (int month : {1, 2, 4}) {
    runtime::DateTime at;
    runtime::shDateTimeBuild(at, 2026, month, 1, runtime::kNoTime, 0, 0, 0);
    p.graph.categories->InsertValue(BGRDateTimeValue(dates, &at), 0, true);
  }
  ASSERT_EQ(p.graph.categories->Count(), 3);
  months.Scale(p.graph.categories->At(1), p.graph.categories->At(3));
  p.Front();
  std::vector<int> xs;
  for (const LabelRecord& l : p.sink.labels)
    if (l.owner == kCategoryAxis) xs.push_back(static_cast<int>(l.label.anchor.x));
  EXPECT_EQ(xs, (std::vector<int>{50, 153, 350}));
}

TEST(GraphAxisPaint, AScatterGraphsXAxisIsANumberAxisWithItsOriginLineOnTheValueAxis) {
  PaintedGraph p;
  p.graph.SetType(BGRGraphType::Scatter);
  p.graph.layout.SetArea(kPlot, 50, 20, 300, 200);
  BGRAxis& x = *p.graph.categoryAxis;
  ASSERT_EQ(x.dataType, BGRDataType::Number);
  auto numbers = std::make_shared<BGRText>();
  BGRNumberValue low(numbers, -10), high(numbers, 20);
  x.Scale(&low, &high);
  x.originLine = BGRAxisLine::Dash;
  p.Front();
  std::vector<std::u16string> labels;
  for (const LabelRecord& l : p.sink.labels)
    if (l.owner == kCategoryAxis) labels.push_back(l.text);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), u"0");  // the walk starts at the origin
  // The x axis' origin line runs up the plot and is the value axis' part.
  bool found = false;
  for (const LineRecord& l : p.sink.Lines(kValueAxis, kBgrAxisTicTag, false))
    if (l.style == static_cast<std::int32_t>(BGRAxisLine::Dash) && l.from.y == 220 && l.to.y == 20) found = true;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace rp
