#include "engine/layout/grid_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/new_row.h"
#include "engine/gobs/column_gob.h"
#include "engine/layout/grid_service.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/pointer.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;

std::string Definition(std::string_view bVisible, std::string_view cVisible) {
  return std::string(R"def(release 11.5;
recordpane(units=1 processing=1)
header(height=20)
detail(height=20)
table(column=(type=char(10) name=a dbname="t.a") column=(type=char(10) name=b dbname="t.b")
 column=(type=char(10) name=c dbname="t.c"))
text(name=a_t band=header x="5~tif(1 = 1, 5, 6)" y="2" width="40" height="16" text="A")
text(name=b_t band=header x="60" y="2" width="80" height="16" text="B")
text(name=c_t band=header x="150" y="2" width="50" height="16" text="C")
text(name=b_wide band=header x="120" y="2" width="80" height="16" text="W")
column(name=a band=detail id=1 x="5" y="2" width="50" height="16" tabsequence=30)
column(name=b band=detail id=2 x="60" y="2" width="80" height="16" tabsequence=10 visible=")def") +
         std::string(bVisible) + R"def(")
column(name=c band=detail id=3 x="150" y="2" width="60" height="16" tabsequence=0 visible=")def" +
         std::string(cVisible) + "\")\n";
}

class GridLayout : public ::testing::Test {
 protected:
  void Load(std::string_view b = "1", std::string_view c = "1") {
    compiled_ = Compile(Definition(b, c));
    ASSERT_NE(compiled_.instance, nullptr) << compiled_.error;
    instance_ = compiled_.instance.get();
    ASSERT_NE(instance_->gridLayout, nullptr);
  }
  RPObjectRecord* Object(std::u16string_view name) { return instance_->presentation->LookupRecord(name); }
  std::string X(std::u16string_view name) { return A((*rpGeometrySlot(*Object(name), GobGeometry::X))->source); }
  std::int32_t Width(std::u16string_view name) {
    return (*rpGeometrySlot(*Object(name), GobGeometry::Width))->constantLong;
  }
  std::vector<std::u16string> Column(std::size_t i) {
    std::vector<std::u16string> names;
    for (const RPObjectRecord* object : instance_->gridLayout->EntryAt(i).stacked) names.push_back(object->name);
    return names;
  }

  testing::Compiled compiled_;
  RPInstance* instance_ = nullptr;
};

TEST_F(GridLayout, ObjectsJoinTheirColumnsAndTakeTheirPlaces) {
  Load();
  RPGridLayout& grid = *instance_->gridLayout;
  ASSERT_EQ(grid.EntryCount(), 3u);
  EXPECT_EQ(Column(0), (std::vector<std::u16string>{u"a_t", u"a"}));
  // b_wide straddles the columns of b and c; its name picks b's.
  EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"b_t", u"b_wide", u"b"}));
  EXPECT_EQ(Column(2), (std::vector<std::u16string>{u"c_t", u"c"}));
  // Columns start at 2 with a gap of 2; every object takes its column's x and width. The expression after the
  // tab stays.
  EXPECT_EQ(X(u"a_t"), "2\tif(1 = 1, 5, 6)");
  EXPECT_EQ(X(u"a"), "2");
  EXPECT_EQ(Width(u"a_t"), 50);
  EXPECT_EQ(X(u"b_wide"), "54");
  EXPECT_EQ(Width(u"b_wide"), 80);
  EXPECT_EQ(X(u"c"), "136");
  EXPECT_EQ(instance_->widestObjectExtent, 196);
  // Numbered columns are renumbered in column order; a column out of the tab order stays out.
  EXPECT_EQ(Object(u"a")->KindPart<RPColumnPart>().tabSequence, 10);
  EXPECT_EQ(Object(u"b")->KindPart<RPColumnPart>().tabSequence, 20);
  EXPECT_EQ(Object(u"c")->KindPart<RPColumnPart>().tabSequence, 32766);
  ASSERT_GE(instance_->table->tabOrder.size(), 2u);
  EXPECT_EQ(instance_->table->tabOrder[0], Object(u"a"));
  EXPECT_EQ(instance_->table->tabOrder[1], Object(u"b"));
  // The definition written back describes the arranged grid.
  const std::string written = testing::Write(*instance_);
  EXPECT_NE(written.find("id=3 x=\"136\""), std::string::npos) << written;
}

// In print preview the columns are arranged on the preview's page: a window narrower than the page (a large zoom)
// moves no column to a page across; a page narrower than the columns does.
TEST_F(GridLayout, PreviewArrangesTheColumnsOnThePageNotTheWindow) {
  Load();
  RPViewOffsets& view = instance_->view;
  instance_->state.Set(State::PrintPreview);
  view.marginLeft = view.marginRight = 20;
  struct Case {
    std::int32_t clientWidth, pageWidth;
    std::string cx;
  };
  for (const Case& c : {Case{100, 800, "136"}, Case{1000, 800, "136"}, Case{1000, 170, "342"}}) {
    view.clientWidth = c.clientWidth;
    view.pageWidth = c.pageWidth;
    instance_->gridLayout->Arrange(false);
    EXPECT_EQ(X(u"c"), c.cx) << c.clientWidth << " " << c.pageWidth;
  }
  instance_->state.Clear(State::PrintPreview);
}

TEST_F(GridLayout, HiddenColumnsAtTheEndStayEntriesAndGoBehind) {
  Load("0", "0");
  RPGridLayout& grid = *instance_->gridLayout;
  EXPECT_EQ(grid.EntryCount(), 3u);
  EXPECT_EQ(grid.InUse(), 1u);
  EXPECT_FALSE(rpObjectVisible(*instance_, *Object(u"b_t"), 0));
  EXPECT_FALSE(rpObjectVisible(*instance_, *Object(u"c_t"), 0));
  EXPECT_TRUE(rpObjectVisible(*instance_, *Object(u"a_t"), 0));
  EXPECT_EQ(X(u"b"), "54");
  EXPECT_EQ(X(u"c"), "136");
  EXPECT_EQ(instance_->widestObjectExtent, 52);

  // Shown again (a holder of its own: equal sources share one): the column's objects get their own visibility back.
  auto shown = std::make_shared<RPAttrValue>(std::int16_t{36});
  shown->source = u"1";
  shown->constantLong = 1;
  Object(u"b")->visible = shown;
  EXPECT_TRUE(grid.VisibilityChanged(Object(u"b")));
  grid.ApplyColumnVisibility();
  grid.TrimHiddenColumns();
  EXPECT_EQ(grid.InUse(), 2u);
  EXPECT_TRUE(rpObjectVisible(*instance_, *Object(u"b_t"), 0));
  EXPECT_FALSE(rpObjectVisible(*instance_, *Object(u"c_t"), 0));
}

TEST_F(GridLayout, ModifyingALeadingObjectsVisibilityHidesAndShowsItsColumn) {
  Load();
  ASSERT_FALSE(instance_->presentation->ModifyRequest(u"b.visible=\"0\"").has_value());
  EXPECT_FALSE(rpObjectVisible(*instance_, *Object(u"b_t"), 0));
  EXPECT_FALSE(rpObjectVisible(*instance_, *Object(u"b_wide"), 0));
  EXPECT_TRUE(rpObjectVisible(*instance_, *Object(u"a_t"), 0));
  ASSERT_FALSE(instance_->presentation->ModifyRequest(u"b.visible=\"1\"").has_value());
  EXPECT_TRUE(rpObjectVisible(*instance_, *Object(u"b_t"), 0));
  EXPECT_TRUE(rpObjectVisible(*instance_, *Object(u"b_wide"), 0));
}

TEST_F(GridLayout, DestroyedObjectsLeaveTheirColumns) {
  // The hidden column's leading object goes, and one of its objects is changed in the same request.
  Load("0", "1");
  ASSERT_FALSE(instance_->presentation->ModifyRequest(u"destroy b b_t.visible=\"1\"").has_value());
  EXPECT_TRUE(rpObjectVisible(*instance_, *Object(u"b_t"), 0));
  Load();
  ASSERT_FALSE(instance_->presentation->ModifyRequest(u"destroy b_t").has_value());
  ASSERT_FALSE(instance_->presentation->ModifyRequest(u"destroy c").has_value());
  EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"b_wide", u"b"}));
  ASSERT_EQ(instance_->gridLayout->EntryCount(), 2u);
  ASSERT_FALSE(instance_->presentation->ModifyRequest(u"b.visible=\"0\"").has_value());
  EXPECT_FALSE(rpObjectVisible(*instance_, *Object(u"b_wide"), 0));
}

TEST_F(GridLayout, MovingAColumnReordersEntriesHeadersAndTabOrder) {
  Load();
  RPGridLayout& grid = *instance_->gridLayout;
  struct Case {
    std::int16_t grabbed, drop;
    bool moved;
  };
  // Dropping a column on itself or just right of itself changes nothing.
  for (const Case c : {Case{1, 1, false}, Case{1, 2, false}, Case{2, 3, false}, Case{0, 2, true}}) {
    grid.grabbed = c.grabbed;
    grid.drop = c.drop;
    EXPECT_EQ(grid.MoveColumn(), c.moved) << c.grabbed << "->" << c.drop;
  }
  EXPECT_EQ(grid.ObjectAt(0), Object(u"b"));
  EXPECT_EQ(grid.ObjectAt(1), Object(u"a"));
  EXPECT_EQ(instance_->headers.front()->objects[0]->name, u"b_t");
  EXPECT_EQ(instance_->headers.front()->objects[1]->name, u"a_t");
  EXPECT_EQ(X(u"b"), "2");
  EXPECT_EQ(X(u"a"), "84");
  EXPECT_EQ(Object(u"b")->KindPart<RPColumnPart>().tabSequence, 10);
  EXPECT_EQ(Object(u"a")->KindPart<RPColumnPart>().tabSequence, 20);
}

TEST_F(GridLayout, ServiceFindsColumnsBordersAndScrollEdges) {
  Load();
  instance_->view.clientWidth = 100;
  instance_->view.clientHeight = 200;
  struct Lines {
    std::int16_t mode;
    bool preview, visible;
  };
  for (const Lines c : {Lines{0, false, true}, Lines{1, false, false}, Lines{2, false, true}, Lines{2, true, false},
                        Lines{3, false, false}, Lines{3, true, true}}) {
    instance_->gridLines = c.mode;
    instance_->state.Set(State::PrintPreview, c.preview);
    EXPECT_EQ(rpGridLinesVisible(*instance_), c.visible) << c.mode << " " << c.preview;
  }
  instance_->state.Clear(State::PrintPreview);
  instance_->gridLines = 0;

  // Columns stand at 2 (50 wide), 54 (80) and 136 (60).
  for (const auto& [x, index] : {std::pair{10, 0}, std::pair{40, 1}, std::pair{100, 2}, std::pair{300, 3}}) {
    EXPECT_EQ(rpGridColumnInsertIndex(*instance_, x, false), index) << x;
  }
  EXPECT_EQ(rpGridColumnRightEdge(*instance_, 1), 52);
  EXPECT_EQ(rpGridColumnRightEdge(*instance_, 9), 196);
  EXPECT_EQ(rpGridColumnRightEdge(*instance_, 0), 0);

  RPGridLayout& grid = *instance_->gridLayout;
  instance_->state2.Clear(State2::GridColumnMove);
  EXPECT_EQ(rpGridHitBorder(*instance_, 53, 10), platform::SystemCursor::SizeWE);
  EXPECT_EQ(grid.grabbed, 0);
  // The mouse pointer asks the grid first.
  EXPECT_EQ(rpUpdateMousePointer(*instance_, 53, 10).cursor, platform::SystemCursor::SizeWE);
  EXPECT_EQ(rpGridHitBorder(*instance_, 27, 10), platform::SystemCursor::None);  // the body, columns fixed
  EXPECT_EQ(grid.grabbed, -1);
  instance_->state2.Set(State2::GridColumnMove);
  EXPECT_EQ(rpGridHitBorder(*instance_, 27, 10), platform::SystemCursor::None);
  EXPECT_EQ(grid.grabbed, 0);
  EXPECT_TRUE(grid.heading);
  EXPECT_EQ(rpGridHitBorder(*instance_, 53, 60), platform::SystemCursor::None);  // below the headers

  ASSERT_GE(rpAppendNewRow(*instance_->table, 0), 0);
  instance_->table->tabOrder.assign({Object(u"b")});  // a current cell bound to a table column
  instance_->table->currentEntry = 0;
  // With selected.mouse the hit area is 3 pixels in from every side.
  EXPECT_EQ(rpGridHitColumn(*instance_, 0, 60, 21 + 5), Object(u"b"));
  EXPECT_EQ(rpGridHitColumn(*instance_, 0, 60, 21 + 1), nullptr);
  EXPECT_EQ(rpGridHitColumn(*instance_, 0, 55, 21 + 5), nullptr);
  EXPECT_EQ(rpGridHitColumn(*instance_, 1, 60, 21 + 5), nullptr);

  // A line right lands on the next column edge when it is near, else takes the default step.
  EXPECT_EQ(rpGridSnapHScroll(*instance_, 1, 0, 25, 10), 25);
  instance_->view.hScrollPos = 50;
  EXPECT_EQ(rpGridSnapHScroll(*instance_, 1, 0, 25, 10), 2);
  EXPECT_EQ(rpGridSnapHScroll(*instance_, 0, 0, 25, 10), -25);  // the previous edge is too far
  EXPECT_EQ(rpGridSnapHScroll(*instance_, 6, 0, 25, 10), -50);
  EXPECT_EQ(rpGridSnapHScroll(*instance_, 7, 0, 25, 10), 196 - 50 - 100 + 2);
  instance_->view.hScrollPos = 0;
  EXPECT_EQ(rpGridSnapHScroll(*instance_, 0, 0, 25, 10), 0);
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

TEST(GridTreeLayout, ColumnZeroIndentsEachLevelAndKeepsItsRightEdge) {
  // A grid tree of one group: the group's column sits one indent left of the detail's in column 0, and both end
  // where column 0 ends, so column 1 starts one gap behind it.
  const testing::Compiled compiled = testing::Compile(R"(release 11.5;
recordpane(units=1 processing=9)
header(height=20)
detail(height=20)
table(column=(type=char(10) name=g dbname="t.g") column=(type=char(10) name=v dbname="t.v"))
group(level=1 header.height=20 trailer.height=0 by=("g"))
text(name=v_t band=header x="0" y="2" width="100" height="16" text="V")
column(name=g band=header.1 id=1 x="0" y="2" width="100" height="16")
column(name=v band=detail id=2 x="0" y="2" width="100" height="16")
column(name=w band=detail id=1 x="110" y="2" width="50" height="16")
tree(type=0 indent=20)
)");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  const auto x = [&](std::u16string_view name) {
    return rpGeometryValue(instance, *instance.presentation->LookupRecord(name), GobGeometry::X);
  };
  const auto width = [&](std::u16string_view name) {
    return rpGeometryValue(instance, *instance.presentation->LookupRecord(name), GobGeometry::Width);
  };
  // Level 0 (the group) and level 1 (the detail): the level's indent plus twice the 16-pixel icon margin.
  EXPECT_EQ(x(u"g"), 2 + 0 + 32);
  EXPECT_EQ(x(u"v"), 2 + 20 + 32);
  EXPECT_EQ(x(u"g") + width(u"g"), x(u"v") + width(u"v"));
  EXPECT_EQ(x(u"w"), x(u"v") + width(u"v") + 2);
}

TEST(StackedHeaderLayout, AnUpperHeaderBelongsToTheColumnItStartsIn) {
  // Upper header bands head runs of columns: a text as wide as three columns, one that starts near the end of a
  // column, and one in the gap before a column each stand in the column where they start and keep their widths.
  const testing::Compiled compiled = testing::Compile(R"(release 11.5;
recordpane(units=1 processing=1)
header[1](height=20)
header[2](height=20)
detail(height=20)
table(column=(type=char(10) name=a dbname="t.a") column=(type=char(10) name=b dbname="t.b")
 column=(type=char(10) name=c dbname="t.c") column=(type=char(10) name=d dbname="t.d"))
text(name=run band=header[1] x="2" y="2" width="160" height="16" text="Run")
text(name=late band=header[1] x="100" y="2" width="50" height="16" text="Late")
text(name=gap band=header[1] x="110" y="2" width="40" height="16" text="Gap")
text(name=d_t band=header[2] x="170" y="2" width="50" height="16" text="D")
column(name=a band=detail id=1 x="2" y="2" width="50" height="16")
column(name=b band=detail id=2 x="54" y="2" width="50" height="16")
column(name=c band=detail id=3 x="112" y="2" width="50" height="16")
column(name=d band=detail id=4 x="170" y="2" width="50" height="16")
)");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  ASSERT_NE(instance.gridLayout, nullptr);
  const auto column = [&](std::size_t i) {
    std::vector<std::u16string> names;
    for (const RPObjectRecord* object : instance.gridLayout->EntryAt(i).stacked) names.push_back(object->name);
    return names;
  };
  const auto geometry = [&](std::u16string_view name, GobGeometry which) {
    return rpGeometryValue(instance, *instance.presentation->LookupRecord(name), which);
  };
  EXPECT_EQ(column(0), (std::vector<std::u16string>{u"run", u"a"}));
  EXPECT_EQ(column(1), (std::vector<std::u16string>{u"late", u"b"}));
  EXPECT_EQ(column(2), (std::vector<std::u16string>{u"gap", u"c"}));
  EXPECT_EQ(column(3), (std::vector<std::u16string>{u"d_t", u"d"}));
  EXPECT_EQ(geometry(u"run", GobGeometry::X), 2);
  EXPECT_EQ(geometry(u"run", GobGeometry::Width), 160);
  EXPECT_EQ(geometry(u"late", GobGeometry::X), 54);
  EXPECT_EQ(geometry(u"gap", GobGeometry::X), geometry(u"c", GobGeometry::X));
  EXPECT_EQ(geometry(u"gap", GobGeometry::Width), 40);
}

}  // namespace
}  // namespace rp
