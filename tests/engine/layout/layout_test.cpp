#include <gtest/gtest.h>

#include <string>

#include "engine/core/object_walk.h"
#include "engine/core/tree.h"
#include "engine/data/data_buffer.h"
#include "engine/data/new_row.h"
#include "engine/gobs/column_gob.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/hit_test.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/layout_visitor.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/pointer.h"
#include "engine/layout/rows_on_screen.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::Compile;

constexpr std::string_view kDefinition = R"def(release 11.5;
recordpane(units=1)
header(height=30)
detail(height=20)
summary(height=10)
footer(height=24)
table(column=(type=char(20) name=a dbname="t.a") column=(type=char(20) name=b dbname="t.b"))
text(name=a_t band=header x="10" y="5" width="50" height="20" text="A")
column(name=a band=detail id=1 x="10" y="2" width="50" height="16" tabsequence=10)
column(name=b band=detail id=2 x="100" y="2" width="50" height="16" tabsequence=20 visible="1~tif(getrow() = 2, 0, 1)")
line(name=rule band=detail x1="200" y1="0" x2="200" y2="20")
groupbox(name=box band=footer x="0" y="0" width="300" height="24" text="x")
text(name=inbox band=footer x="10" y="4" width="40" height="16" text="in")
)def";

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    compiled_ = Compile(kDefinition);
    ASSERT_NE(compiled_.instance, nullptr) << compiled_.error;
    instance_ = compiled_.instance.get();
    instance_->view.clientWidth = 400;
    instance_->view.clientHeight = 150;
    instance_->view.detailAreaHeight = 95;
  }
  void AddRows(int n) {
    for (int i = 0; i < n; ++i) ASSERT_GE(rpAppendNewRow(*instance_->table, 0), 0);
  }
  RPObjectRecord* Object(std::u16string_view name) { return instance_->presentation->LookupRecord(name); }

  testing::Compiled compiled_;
  RPInstance* instance_ = nullptr;
};

TEST_F(Layout, EmptyBufferHasNoRowsOnScreenAndNoRectangles) {
  rpComputeVisibleRows(*instance_);
  EXPECT_EQ(instance_->table->firstRowOnScreen, -1);
  EXPECT_EQ(instance_->table->lastRowOnScreen, -1);
  platform::Rect rect;
  EXPECT_FALSE(rpGetRowRect(*instance_, rect, 0));
  EXPECT_FALSE(rpGetItemRect(*instance_, rect, 0, Object(u"a"), 0));
  RPHitResult hit;
  EXPECT_EQ(rpHitTest(*instance_, 20, 40, hit), 0);
  EXPECT_EQ(hit.row, -1);
}

TEST_F(Layout, PartlyVisibleRowIsNotOnScreenButHasItsRectangle) {
  AddRows(8);
  rpComputeVisibleRows(*instance_);
  EXPECT_EQ(instance_->table->firstRowOnScreen, 0);
  EXPECT_EQ(instance_->table->lastRowOnScreen, 3);
  rpLayoutBandRects(*instance_);
  platform::Rect rect;
  ASSERT_TRUE(rpGetRowRect(*instance_, rect, 4));
  // The detail area starts below the header and its separator.
  EXPECT_EQ(rect, (platform::Rect{0, 31 + 80, 400, 31 + 100}));
  EXPECT_FALSE(rpGetRowRect(*instance_, rect, 5));
  ASSERT_TRUE(rpGetItemRect(*instance_, rect, 1, Object(u"a"), 0));
  EXPECT_EQ(rect, (platform::Rect{10, 31 + 22, 60, 31 + 38}));
  EXPECT_FALSE(rpGetItemRect(*instance_, rect, 1, Object(u"rule"), 0));

  // Scrolled by 50 pixels: rows 2 to 6 (row 6 ends at 140, beyond 50 + 95).
  instance_->view.vScrollPos = 50;
  rpComputeVisibleRows(*instance_);
  EXPECT_EQ(instance_->table->firstRowOnScreen, 2);
  EXPECT_EQ(instance_->table->lastRowOnScreen, 6);
  ASSERT_TRUE(rpGetRowRect(*instance_, rect, 3));
  EXPECT_EQ(rect.top, 31 + 60 - 50);
}

// Auto-sized rows are measured from the first row shown down to the bottom of the detail area: the rows on screen,
// and so the screen's page aggregates, are those that the paint shows, not those that the designed heights fit.
TEST_F(Layout, RowsOnScreenAreTheRowsThatTheirMeasuredHeightsFit) {
  AddRows(8);
  instance_->detail->heightAutosize = true;
  RPObjectRecord* a = Object(u"a");
  a->flags.Set(ObjectFlag::HeightAutosize);
  rpSetAutoHeightMeasure([a](RPInstance&, RPObjectRecord& object, std::int32_t) { return &object == a ? 40 : -1; });
  rpInvalidateLayout(*instance_);
  // Rows of 42 pixels in an area of 95: rows 0 and 1 end within it, row 2 at 126.
  rpComputeVisibleRows(*instance_);
  EXPECT_EQ(instance_->table->firstRowOnScreen, 0);
  EXPECT_EQ(instance_->table->lastRowOnScreen, 1);
  instance_->view.vScrollPos = 42;
  rpComputeVisibleRows(*instance_);
  EXPECT_EQ(instance_->table->firstRowOnScreen, 1);
  EXPECT_EQ(instance_->table->lastRowOnScreen, 2);
  rpSetAutoHeightMeasure(nullptr);
}

TEST_F(Layout, HitTestFindsBandsRowsAndObjects) {
  AddRows(8);
  rpComputeVisibleRows(*instance_);
  struct Case {
    int x, y;
    int result;
    std::u16string_view object;  // empty: none
    std::int32_t row;
    int sectionTop;
  };
  const Case cases[] = {
      {15, 10, 1, u"a_t", 0, 0},           // the header text
      {15, 31 + 25, 1, u"a", 1, 31 + 20},  // column a in row 1
      {120, 31 + 25, 0, u"", 1, 31 + 20},  // column b is hidden in row 1 (getrow() counts from 1)
      {120, 31 + 65, 1, u"b", 3, 31 + 60}, {208, 31 + 10, 1, u"rule", 0, 31},    // within 8 pixels of the vertical line
      {209, 31 + 10, 0, u"", 0, 31},       {20, 150 - 10, 1, u"inbox", 3, 126},  // inside the group box, the text wins
      {250, 150 - 10, 1, u"box", 3, 126},
  };
  for (const Case& c : cases) {
    RPHitResult hit;
    EXPECT_EQ(rpHitTest(*instance_, c.x, c.y, hit), c.result) << c.x << "," << c.y;
    EXPECT_EQ(hit.object, c.object.empty() ? nullptr : Object(c.object)) << c.x << "," << c.y;
    EXPECT_EQ(hit.row, c.row) << c.x << "," << c.y;
    EXPECT_EQ(hit.sectionTop, c.sectionTop) << c.x << "," << c.y;
  }
  RPHitResult hit;
  EXPECT_EQ(rpHitTest(*instance_, 401, 40, hit), 0);  // right of the client area
  EXPECT_EQ(hit.object, nullptr);
}

TEST_F(Layout, RowEdgeGivesTheResizeMark) {
  AddRows(3);
  instance_->rowResize = 1;
  rpComputeVisibleRows(*instance_);
  RPHitResult hit;
  EXPECT_EQ(rpHitTest(*instance_, 300, 31 + 19, hit), -1);
  EXPECT_EQ(rpHitTest(*instance_, 300, 31 + 8, hit), 0);
  // Rows of varying height have edges too; only the pointer keeps its row-resize cursor for fixed rows.
  instance_->detail->heightAutosize = true;
  rpInvalidateLayout(*instance_);
  EXPECT_EQ(rpHitTest(*instance_, 300, 31 + 19, hit), -1);
}

TEST_F(Layout, AutoSizedBandGrowsWithItsObjectsAndKeepsTheGap) {
  AddRows(3);
  instance_->detail->heightAutosize = true;
  RPObjectRecord* a = Object(u"a");
  a->flags.Set(ObjectFlag::HeightAutosize);
  rpSetAutoHeightMeasure(
      [a](RPInstance&, RPObjectRecord& object, std::int32_t row) { return &object == a ? 16 + 10 * row : -1; });
  // The design ends at 20 (the line), as the band does: no gap. A line's bottom counts one pixel more.
  EXPECT_EQ(rpMeasureBand(*instance_, *instance_->detail, 0), 21);
  EXPECT_EQ(rpMeasureBand(*instance_, *instance_->detail, 2), 2 + 36);
  RPRowGeometry& rows = rpRowGeometry(*instance_);
  // Rows not measured yet count with the design height.
  EXPECT_EQ(rows.Span(2).top, 40);
  EXPECT_EQ(rows.Span(0).height, 21);
  EXPECT_EQ(rows.Span(1).height, 28);
  EXPECT_EQ(rows.Span(2).top, 21 + 28);
  EXPECT_EQ(rows.TotalHeight(), 21 + 28 + 38);
  rpSetAutoHeightMeasure(nullptr);
}

TEST_F(Layout, RowsUnderACollapsedTreeNodeTakeNoRoom) {
  AddRows(3);
  instance_->treeNodes = std::make_unique<RPTree>(nullptr, 1);
  RPTree& tree = *instance_->treeNodes;
  // Rows 0 and 1 form the first group, row 2 the second.
  for (const auto& [row, level] :
       {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 1}, std::pair{2, 0}, std::pair{2, 1}}) {
    ASSERT_NE(tree.Add(row, level, 0, 20), nullptr);
  }
  EXPECT_EQ(rpRowGeometry(*instance_).Span(2).top, 40);
  tree.Collapse(0, 0);
  rpInvalidateLayout(*instance_);
  RPRowGeometry& rows = rpRowGeometry(*instance_);
  EXPECT_EQ(rows.Span(0).height, 0);
  EXPECT_EQ(rows.Span(1).height, 0);
  EXPECT_EQ(rows.Span(2).top, 0);
  EXPECT_EQ(rows.Span(2).height, 20);

  // The tree's current cell highlights its row; never while printing.
  EXPECT_FALSE(rpIsCellSelected(*instance_, *Object(u"a"), 2));
  ASSERT_TRUE(tree.Select(2, 1, true));
  EXPECT_TRUE(rpIsCellSelected(*instance_, *Object(u"a"), 2));
  EXPECT_FALSE(rpIsCellSelected(*instance_, *Object(u"a"), 1));
  instance_->state.Set(State::Printing);
  EXPECT_FALSE(rpIsCellSelected(*instance_, *Object(u"a"), 2));
}

TEST_F(Layout, SlideUpClosesTheGapOfAnEmptyAutoSizedObject) {
  AddRows(2);
  RPObjectRecord* a = Object(u"a");
  RPObjectRecord* b = Object(u"b");
  // b stands below a for this test (own holders: equal sources share theirs).
  const auto Length = [](std::int32_t value, UnitKind axis) {
    auto holder = std::make_shared<RPAttrValue>(std::int16_t{36});
    holder->constantLong = value;
    holder->unitKind = axis;
    return holder;
  };
  b->KindPart<RPColumnPart>().x = Length(10, UnitKind::Horizontal);
  b->KindPart<RPColumnPart>().y = Length(30, UnitKind::Vertical);
  b->flags.Set(ObjectFlag::SlideUpDirectlyAbove);
  EXPECT_EQ(rpObjectBox(*instance_, *b, 0).y, 30);  // a does not auto-size: nothing slides
  a->flags.Set(ObjectFlag::HeightAutosize);
  rpSetAutoHeightMeasure(
      [a](RPInstance&, RPObjectRecord& object, std::int32_t row) { return &object == a ? (row == 0 ? 0 : 40) : -1; });
  EXPECT_EQ(rpObjectBox(*instance_, *b, 0).y, 2);             // a is empty: b takes its place
  EXPECT_EQ(rpObjectBox(*instance_, *b, 1).y, 30 + 42 - 18);  // a grew by 24
  rpSetAutoHeightMeasure(nullptr);
}

// An object that slides left moves by as much as the neighbour reaching furthest right falls short of its stored
// right edge: a neighbour hidden in the row reaches no further than its x, a right-aligned one whose width
// expression narrows it by its narrower width, a left-aligned text by the end of its text. The stored geometry
// finds the neighbours and measures the slide.
TEST(SlideLeft, MovesByWhatTheNeighbourFallsShortOfItsStoredRightEdge) {
  auto compiled = Compile(R"def(release 11.5;
recordpane(units=1)
detail(height=22)
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="2" width="40" height="18" visible="1~tif(mod(id, 2) = 0, 0, 1)")
column(name=next band=detail id=1 x="50" y="2" width="120" height="18" slideleft=yes)
compute(name=box band=detail x="200" y="2" width="100~tif(id > 2, 40, 100)" height="18" expression="'w'" alignment="1")
text(name=after band=detail x="310" y="2" width="60" height="18" text="after" slideleft=yes)
text(name=label band=detail x="4" y="40" width="200" height="18" text="Name:" font.face="Liberation Sans" font.height="-10")
text(name=below band=detail x="210" y="40" width="60" height="18" text="below" slideleft=yes)
)def");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  instance.presentation->EnsureHelperObjects();  // the painters measure the texts
  for (int id = 1; id <= 4; ++id) {
    const std::int32_t row = rpAppendNewRow(*instance.table, 0);
    instance.table->primary->StoreItemAt(row, 1, std::int32_t{id});
  }
  const auto x = [&](std::u16string_view name, std::int32_t row) {
    const RPSlidingObject slides;
    return rpObjectBox(instance, *instance.presentation->LookupRecord(name), row).x;
  };
  struct Case {
    std::int32_t row;
    std::int64_t next, after;
  };
  // Row 2 and 4 hide id (x 4, 40 wide): next moves 40 to the left, to 10, and in the other rows closes up to the
  // end of id's text ("1", "3": narrower than 40) with the gap of 6 it had. From row 3 the right-aligned box,
  // whose width for the row is its width, is 60 narrower.
  const std::int64_t one = x(u"next", 0), three = x(u"next", 2);
  EXPECT_LT(one, 50);
  EXPECT_GT(one, 10);
  EXPECT_EQ(three, one) << "one digit as wide as another";
  const Case cases[] = {{0, one, 310}, {1, 10, 310}, {2, three, 250}, {3, 10, 250}};
  for (const Case& c : cases) {
    EXPECT_EQ(x(u"next", c.row), c.next) << "row " << c.row;
    EXPECT_EQ(x(u"after", c.row), c.after) << "row " << c.row;
  }
  // "Name:" takes far less than the label's 200 pixels: below follows it with the gap of 6 it had.
  const std::int64_t below = x(u"below", 0);
  EXPECT_GT(below, 4 + 6 + 20);
  EXPECT_LT(below, 4 + 6 + 80);
}

// Sliding up measures by the stored geometry too: a neighbour whose height expression shortens it in a row lets
// the object below close the gap, as an auto-sized one that shrank does. The neighbours are found by their stored
// boxes, whatever their expressions give for the row.
TEST(SlideUp, MovesByWhatTheNeighbourFallsShortOfItsStoredBottom) {
  auto compiled = Compile(R"def(release 11.5;
recordpane(units=1)
detail(height=120)
table(column=(type=long name=id dbname="t.id"))
compute(name=note band=detail x="4" y="2" width="100" height="18" expression="'n'" height.autosize=yes)
text(name=mid band=detail x="4" y="30" width="100" height="40~tif(id > 2, 10, 40)" text="mid")
text(name=low band=detail x="4" y="80" width="100" height="18" text="low" slideup=directlyabove)
)def");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  for (int id = 1; id <= 4; ++id) {
    const std::int32_t row = rpAppendNewRow(*instance.table, 0);
    instance.table->primary->StoreItemAt(row, 1, std::int32_t{id});
  }
  RPObjectRecord* note = instance.presentation->LookupRecord(u"note");
  rpSetAutoHeightMeasure(
      [note](RPInstance&, RPObjectRecord& object, std::int32_t) { return &object == note ? 18 : -1; });
  const auto y = [&](std::int32_t row) {
    const RPSlidingObject slides;
    return rpObjectBox(instance, *instance.presentation->LookupRecord(u"low"), row).y;
  };
  // Rows 3 and 4 give mid 10 of its stored 40 pixels: low moves up by 30.
  EXPECT_EQ(y(0), 80);
  EXPECT_EQ(y(1), 80);
  EXPECT_EQ(y(2), 50);
  EXPECT_EQ(y(3), 50);
  rpSetAutoHeightMeasure(nullptr);
}

// In the last line of rows across, a column of a slot past the last row ends the neighbours above: the object
// below keeps its place instead of taking the empty slot's.
TEST(SlideUp, ASlotPastTheLastRowEndsTheNeighbours) {
  auto compiled = Compile(R"def(release 11.5;
recordpane(units=1 rows_per_detail=2)
detail(height=60)
table(column=(type=char(20) name=a dbname="t.a"))
column(name=a_2 band=detail id=1 row_in_detail=2 x="200" y="2" width="100" height="18" height.autosize=yes)
column(name=a band=detail id=1 x="4" y="2" width="100" height="18" height.autosize=yes)
text(name=low band=detail x="200" y="30" width="100" height="18" text="low" slideup=directlyabove)
)def");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  for (int i = 0; i < 3; ++i) ASSERT_GE(rpAppendNewRow(*instance.table, 0), 0);
  rpSetAutoHeightMeasure([](RPInstance&, RPObjectRecord&, std::int32_t) { return 18; });
  const auto y = [&](std::int32_t row) {
    const RPSlidingObject slides;
    return rpObjectBox(instance, *instance.presentation->LookupRecord(u"low"), row).y;
  };
  EXPECT_EQ(y(0), 30);  // rows 0 and 1 fill both slots
  EXPECT_EQ(y(2), 30);  // the second slot of the line of row 2 is empty: low does not move up to its top
  rpSetAutoHeightMeasure(nullptr);
}

TEST_F(Layout, BandRegionsOfASplitWindowLeaveOutTheSplitBar) {
  instance_->view.splitX = 200;
  const RPBandRegions detail = rpSetBandRegions(*instance_, BandArea::Detail);
  EXPECT_EQ(detail.rect, (platform::Rect{0, 31, 400, 150 - 24}));
  EXPECT_EQ(detail.main.Bounds(), (platform::Rect{0, 30, 200, 126}));
  ASSERT_TRUE(detail.second.has_value());
  EXPECT_GT(detail.second->Bounds().left, 200);
  const RPBandRegions footer = rpSetBandRegions(*instance_, BandArea::Footer);
  EXPECT_EQ(footer.rect.top, 126);
  EXPECT_EQ(rpSetBandRegions(*instance_, BandArea::Foreground).band, nullptr);
}

TEST_F(Layout, ObjectWalksVisitBandsInTheirOrder) {
  std::vector<std::u16string> seen;
  const auto collect = [&](RPInstance&, RPObjectRecord& object) {
    seen.push_back(object.name);
    return false;
  };
  EXPECT_EQ(rpFindObjectIf(*instance_, collect), nullptr);
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"a_t", u"a", u"b", u"rule", u"box", u"inbox"}));
  seen.clear();
  rpFindObjectIfAlt(*instance_, collect);
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"a_t", u"rule", u"b", u"a", u"inbox", u"box"}));
  seen.clear();
  const ObjectKind text = ObjectKind::Text;
  rpFindObjectIf(*instance_, collect, &text);
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"a_t", u"inbox"}));
  EXPECT_EQ(rpFindObjectIf(*instance_, [](RPInstance&, RPObjectRecord& o) { return o.name == u"b"; }), Object(u"b"));

  EXPECT_EQ(rpBandGroupLevel(*instance_, instance_->detail.get()), 0);
  EXPECT_EQ(rpBandGroupLevel(*instance_, instance_->footer.get()), -1);
  EXPECT_TRUE(rpIsHeaderBand(*instance_, instance_->headers.front().get()));
  // The widest object: the group box of the footer, 300 wide.
  rpComputeMaxObjectRight(*instance_);
  EXPECT_EQ(instance_->view.maxObjectRight, 300);
}

TEST(BracketIndex, ReadsTheNumberBetweenTheBrackets) {
  struct Case {
    std::u16string_view text;
    bool found;
    std::int32_t number;
  };
  for (const Case& c :
       {Case{u"header[3]", true, 3}, Case{u"header", false, 0}, Case{u"", false, 0}, Case{u"header[2", false, 0},
        Case{u"header]2[", false, 0}, Case{u"header[x]", true, 0}, Case{u"header[99999999999]", true, 2147483647}}) {
    std::int32_t n = -1;
    EXPECT_EQ(rpParseBracketIndex(c.text, n), c.found) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(n, c.number);
  }
}

TEST(RectsOverlap, TouchingEdgesOverlap) {
  const platform::Rect a{0, 0, 10, 10};
  EXPECT_TRUE(rpRectsOverlap(a, {10, 10, 20, 20}));
  EXPECT_TRUE(rpRectsOverlap(a, {2, 2, 3, 3}));
  EXPECT_FALSE(rpRectsOverlap(a, {11, 0, 20, 10}));
  EXPECT_FALSE(rpRectsOverlap(a, {0, -5, 10, -1}));
}

TEST_F(Layout, LayoutVisitorMeasuresBandsAndObjects) {
  AddRows(3);
  RPLayout layout(*instance_->presentation, false);
  EXPECT_EQ(layout.FixedBandHeight(*instance_->presentation->HeaderBands().front()), 30);
  EXPECT_EQ(layout.LayOutRows(), 60);
  // A line's bottom is one pixel below its lower end; its visit only goes on.
  RPGob* rule = instance_->presentation->FindObjectRecord(Object(u"rule"));
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(layout.ObjectBottom(*rule), 21);
  EXPECT_TRUE(rule->Accept(layout));
  // While redraw is off the rows wait for it: the visit of the detail band lays them out as the call does.
  instance_->state.Set(State::RedrawOff);
  EXPECT_TRUE(instance_->presentation->DetailBand()->Accept(layout));
  EXPECT_TRUE(instance_->state.Has(State::LayoutPending));
  EXPECT_EQ(layout.LayOutRows(), 0);
}

TEST_F(Layout, PreviewMarginLinesCanBeGrabbedInTheRulers) {
  instance_->view.pageWidth = 800;
  instance_->view.pageHeight = 1000;
  instance_->view.marginLeft = 50;
  instance_->view.marginRight = 40;
  instance_->view.marginTop = 60;
  instance_->view.marginBottom = 70;
  // Without rulers nothing can be grabbed; inside the printable area the answer is none.
  EXPECT_EQ(rpPreviewMarginHitTest(*instance_, 51, 5), platform::SystemCursor::Arrow);
  EXPECT_EQ(rpPreviewMarginHitTest(*instance_, 300, 300), platform::SystemCursor::None);
  instance_->state.Set(State::PreviewRulers);
  struct Case {
    int x, y;
    platform::SystemCursor cursor;
    std::int16_t mode;
  };
  // The ruler strips are 18 pixels at 96 dots per inch; the hot strip is 2 pixels either side of a line.
  for (const Case& c :
       {Case{52, 5, platform::SystemCursor::SizeWE, 11}, Case{760, 990, platform::SystemCursor::SizeWE, 12},
        Case{5, 58, platform::SystemCursor::SizeNS, 13}, Case{790, 930, platform::SystemCursor::SizeNS, 14},
        Case{53, 5, platform::SystemCursor::Arrow, 0}, Case{52, 20, platform::SystemCursor::Arrow, 0}}) {
    rpSetPointerMode(*instance_, PointerMode::None, nullptr);
    EXPECT_EQ(rpPreviewMarginHitTest(*instance_, c.x, c.y), c.cursor) << c.x << "," << c.y;
    EXPECT_EQ(static_cast<std::int16_t>(rpPointerMode(*instance_)), c.mode) << c.x << "," << c.y;
  }
  instance_->style.Set(InstanceStyle::NoPreviewRulers);
  EXPECT_EQ(rpPreviewMarginHitTest(*instance_, 52, 5), platform::SystemCursor::Arrow);
}

}  // namespace
}  // namespace rp
