// The pages of the screen: with groups the rows stand on pages one detail area high, a row that starts a page stands
// at its top under the headers the page repeats, the first row of each page carries the two-line separator, and a
// row taller than the page brings the scroll bars up to date.

#include "engine/layout/screen_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/control/scroll/scroll_service.h"
#include "engine/control/shown_control_fixture.h"
#include "engine/core/instance.h"
#include "engine/core/tree.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/page_functions.h"
#include "engine/layout/hit_test.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/rows_on_screen.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"

namespace rp::testing {
namespace {

// 20-pixel rows in groups under a 20-pixel header. Groups of three: a page of 100 pixels holds one group, and the
// next group goes to the next page with its header.
std::string Grouped(std::string_view extra, bool groups, std::string_view group = "") {
  std::string definition = R"(release 11.5;
recordpane(units=1 color=16777215 )" +
                           std::string(extra) + R"()
detail(height=20)
table(column=(type=long name=a dbname="a"))
)";
  if (groups) definition += "group(level=1 header.height=20 trailer.height=0 " + std::string(group) + " by=(\"a\"))\n";
  definition += R"(column(band=detail id=1 x="0" y="0" height="20" width="100" name=a)
)";
  return definition;
}

class ScreenPages : public ShownControlFixture {
 protected:
  // Row r holds r / groupSize.
  void Open(const std::string& definition, int rows, int groupSize = 3) {
    OpenShown(definition, 200, 101, rows);  // an empty header band and its separator line above the rows
    ASSERT_NE(instance, nullptr);
    for (std::int32_t row = 0; row < rows; ++row) instance->table->primary->StoreItemAt(row, 1, row / groupSize);
    instance->presentation->GroupCalc();
  }
  void ScrollTo(std::int32_t pixels) {
    platform::SendMessage(control, platform::WM_VSCROLL, kScrollToPosition, pixels);
  }
  // Where the line of `row` starts, the headers above its detail, and whether the line starts a page.
  void ExpectSpan(std::int32_t row, std::int64_t top, std::int32_t headers, bool pageStart) {
    const RPRowSpan span = rpRowGeometry(*instance).Span(row);
    EXPECT_EQ(span.top, top);
    EXPECT_EQ(span.headers, headers);
    EXPECT_EQ(span.detailTop, top + headers);
    EXPECT_EQ(span.pageStart, pageStart);
  }
  void LineDown() { platform::SendMessage(control, platform::WM_VSCROLL, platform::SB_LINEDOWN, 0); }
  void LineUp() { platform::SendMessage(control, platform::WM_VSCROLL, platform::SB_LINEUP, 0); }
  double Page(std::int32_t row) {
    RPEvalContext context;
    context.instance = instance;
    context.table = instance->table.get();
    context.row = row;
    return rpEvalPage(context, false);
  }
  double PageCount() {
    RPEvalContext context;
    context.instance = instance;
    context.table = instance->table.get();
    return rpEvalPageCount(context);
  }
  std::vector<std::int32_t> Pages() {
    std::vector<std::int32_t> pages;
    for (std::int32_t row = 0; row < instance->table->primary->RowCount(); ++row)
      pages.push_back(instance->table->primary->View(row, 0).firstPageOfGroup);
    return pages;
  }
};

TEST_F(ScreenPages, ARowThatStartsAPageStandsAtItsTopUnderTheHeadersThePageRepeats) {
  struct Case {
    std::string_view what;
    std::string_view extra, group;
    int groupSize;
    std::int32_t row;
    std::int64_t top;
    std::int32_t headers;
    bool pageStart;
    std::int64_t total;
    double page;
  };
  // Nine rows on pages of 100 pixels.
  const Case cases[] = {
      {"a new group goes to the next page with its header", "", "", 3, 3, 100, 20, true, 280, 2},
      {"and the next one to the page after", "", "", 3, 6, 200, 20, true, 280, 3},
      {"a row that fits stays below the one before", "", "", 3, 2, 60, 0, false, 280, 1},
      {"a group that goes on repeats its header at the page top", "", "", 6, 4, 100, 20, true, 260, 2},
      {"a group that starts lower on the page", "", "", 6, 6, 160, 20, false, 260, 2},
      {"a suppressed header does not repeat", "", "header.suppress=yes", 6, 4, 100, 0, true, 220, 2},
      {"without the gray line the rows still stand on pages", "hidegrayline=yes", "", 3, 3, 100, 20, true, 280, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(Grouped(c.extra, true, c.group), 9, c.groupSize);
    RPRowGeometry& rows = rpRowGeometry(*instance);
    ExpectSpan(c.row, c.top, c.headers, c.pageStart);
    EXPECT_EQ(rows.HeaderLevels(c.row), c.headers != 0 ? 1u : 0u);
    EXPECT_EQ(rows.TotalHeight(), c.total);
    EXPECT_EQ(rpRowFromY(*instance, c.top), c.row);
    EXPECT_EQ(Page(c.row), c.page);
    EXPECT_EQ(PageCount(), 3);
    platform::DestroyWindow(control);
  }
}

// Three levels, each header of its own height: 10 over every four rows, 15 over every two, 25 over every row. A
// row stands under the headers of the levels that break at it; a row that starts a page under those the page
// repeats, which leave out a suppressed header of a level that goes on.
TEST_F(ScreenPages, ARowStandsUnderTheHeadersOfTheLevelsThatBreakAndThePageRepeats) {
  const auto definition = [](std::string_view middle) {
    return R"rps(release 11.5;
recordpane(units=1 color=16777215)
detail(height=20)
table(column=(type=long name=a dbname="a"))
group(level=1 header.height=10 trailer.height=0 by=("int(a / 4)"))
group(level=2 header.height=15 trailer.height=0 )rps" +
           std::string(middle) + R"rps( by=("int(a / 2)"))
group(level=3 header.height=25 trailer.height=0 by=("a"))
column(band=detail id=1 x="0" y="0" height="20" width="100" name=a)
)rps";
  };
  struct Case {
    std::string_view what;
    std::string_view middle;
    std::int32_t row;
    std::int64_t top;
    std::int32_t headers;
    bool pageStart;
    double page;
  };
  // Pages of 100 pixels: each row after the first goes to a page of its own.
  const Case cases[] = {
      {"the first row under every header", "", 0, 0, 50, false, 1},
      {"a page repeats every header", "", 1, 100, 50, true, 2},
      {"the outermost break brings every header", "", 4, 400, 50, true, 5},
      {"a suppressed header of a level that goes on is left out", "header.suppress=yes", 1, 100, 35, true, 2},
      {"and stands where its level breaks", "header.suppress=yes", 2, 200, 50, true, 3},
      {"the rows below follow the shorter pages", "header.suppress=yes", 3, 300, 35, true, 4},
      {"the outermost break with it", "header.suppress=yes", 4, 400, 50, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(definition(c.middle), 6, 1);
    ExpectSpan(c.row, c.top, c.headers, c.pageStart);
    EXPECT_EQ(Page(c.row), c.page);
    platform::DestroyWindow(control);
  }
}

TEST_F(ScreenPages, ATreesRowsStandOnPagesAndItsNodesWhereTheScreenShowsThem) {
  Open(Grouped("processing=8", true) + "tree(type=1 indent=20 defaultexpandtolevel=9)\n", 9);
  ASSERT_TRUE(rpUpdateScreenPages(*instance));
  ASSERT_NE(instance->treeNodes, nullptr);
  EXPECT_EQ(Pages(), (std::vector<std::int32_t>{1, 1, 1, 2, 2, 2, 3, 3, 3}));
  RPRowGeometry& rows = rpRowGeometry(*instance);
  EXPECT_EQ(rows.Span(3).top, 100);
  EXPECT_EQ(rows.Span(3).headers, 20) << "the group's own node row, nothing repeated";
  ScrollTo(100);
  platform::InvalidateRect(control, nullptr, true);
  platform::UpdateWindow(control);
  const RPTree& tree = *instance->treeNodes;
  for (std::int32_t row = 3; row <= 5; ++row) {
    EXPECT_EQ(tree.FindNode(row, tree.LeafLevel())->y, rows.Span(row).detailTop) << row;
  }
}

TEST_F(ScreenPages, ScrollingByRowsLandsAPageStartAtTheTopAndTheRangeEndsWithTheLastPage) {
  Open(Grouped("", true), 9);
  EXPECT_EQ(instance->view.vScrollMax, 200);
  // Row tops: 40 and 60 on the first page; row 3 starts the second at 100.
  const std::int32_t downs[] = {40, 60, 100, 140};
  for (const std::int32_t to : downs) {
    LineDown();
    EXPECT_EQ(instance->view.vScrollPos, to);
  }
  LineUp();
  LineUp();
  EXPECT_EQ(instance->view.vScrollPos, 60) << "back over the empty rest to the row above it";
  LineDown();
  EXPECT_EQ(instance->table->firstRowOnScreen, 3);
  EXPECT_EQ(instance->table->lastRowOnScreen, 5);
}

TEST_F(ScreenPages, AClickInTheEmptyRestOfAPageHitsNothing) {
  Open(Grouped("", true), 9);
  ScrollTo(40);
  ASSERT_EQ(instance->view.vScrollPos, 40);
  // Rows 1 and 2 at 40 .. 80, the rest of the page to 100, row 3's header and row 3 at 120 .. 140.
  const int top = instance->detail->top - 40;
  struct Case {
    int y;
    std::int32_t row;  // from 1; 0 none
    bool object;
  } cases[] = {{top + 70, 3, true}, {top + 90, 0, false}, {top + 99, 0, false}, {top + 130, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y - top);
    EXPECT_EQ(rpHitTestRowCol(*instance, 50, c.y, false).row, c.row);
    RPHitResult hit;
    EXPECT_EQ(rpHitTest(*instance, 50, c.y, hit), c.object ? 1 : 0);
    EXPECT_EQ(hit.object != nullptr, c.object);
  }
}

TEST_F(ScreenPages, TheFirstRowOfAScreenPageCarriesTheSeparatorUnlessTheGrayLineIsHidden) {
  struct Case {
    std::string_view extra;
    bool groups;
    bool paged;
    bool separator;
  };
  const Case cases[] = {
      {"", true, true, true},
      {"hidegrayline=yes", true, true, false},  // counted, not marked: a group still repeats its header
      {"", false, false, false},                // without groups the screen has no pages
  };
  for (const Case& c : cases) {
    Open(Grouped(c.extra, c.groups), 9);
    const std::string label = std::string(c.extra) + (c.groups ? " groups" : "");
    ScrollTo(40);
    platform::InvalidateRect(control, nullptr, true);
    platform::UpdateWindow(control);
    ASSERT_EQ(rpScreenPageHeight(*instance), 100) << label;
    ASSERT_EQ(rpUpdateScreenPages(*instance), c.paged) << label;
    if (c.paged) {
      EXPECT_EQ(Pages(), (std::vector<std::int32_t>{1, 1, 1, 2, 2, 2, 3, 3, 3})) << label;
    }
    EXPECT_EQ(rpRowStartsScreenPage(*instance, 3), c.paged) << label;
    EXPECT_FALSE(rpRowStartsScreenPage(*instance, 4)) << label;
    // Row 3's header stands at the second page's top, 100 .. 120 in the detail area, shown from 40; the separator
    // takes the two pixel rows above it, below the rest of the first page.
    const int top = instance->detail->top - 20;
    platform::DeviceContext* buffer = platform::BackBuffer(parent);
    ASSERT_NE(buffer, nullptr);
    const platform::Colour white = platform::Rgb(255, 255, 255);
    const platform::Colour first = c.separator ? platform::GetSysColor(platform::COLOR_3DLIGHT) : white;
    const platform::Colour second = c.separator ? platform::GetSysColor(platform::COLOR_BTNSHADOW) : white;
    EXPECT_EQ(buffer->GetPixel({150, top + 78}), first) << label;
    EXPECT_EQ(buffer->GetPixel({150, top + 79}), second) << label;
    EXPECT_EQ(buffer->GetPixel({150, top + 77}), white) << label;
    EXPECT_EQ(buffer->GetPixel({150, top + 65}), white) << label;
    platform::DestroyWindow(control);
  }
}

TEST_F(ScreenPages, ARowTallerThanThePageBringsTheScrollBarsUpToDate) {
  Open(Grouped("", true), 4);
  instance->state2.Set(State2::VariableRowHeight);
  RPRowView& tall = instance->table->primary->View(1, 0);
  tall.flags.Set(RowViewFlag::FixedHeight);
  tall.fixedHeight = 150;
  instance->view.vScrollMax = 0;  // stale
  ASSERT_TRUE(rpUpdateScreenPages(*instance));
  EXPECT_GT(instance->view.vScrollMax, 0) << "the rows need scrolling now";
}

}  // namespace
}  // namespace rp::testing
