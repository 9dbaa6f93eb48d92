// Pagination: where rows land on the pages, the pages a tall row spans, the split entries of rows that start a page
// inside a group, and the positions a print preview keeps at its zoom.

#include "engine/layout/paginator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/page_table.h"
#include "engine/paint/windowless_rows.h"
#include "runtime/settings/environment_switches.h"

namespace rp {
namespace {

constexpr char16_t kPlain[] =
    uR"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
)";

// Ten rows a group, whose header sizes itself.
constexpr char16_t kGrouped[] =
    uR"def(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=id dbname="t.id"))
group(level=1 header.height=24 header.height.autosize=yes trailer.height=0 by=("int((id - 1) / 10)"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
)def";

RPRowView& View(RPInstance& instance, std::int32_t row) {
  return instance.table->primary->View(row, 0);
}

std::vector<std::int32_t> AbsolutePages(RPInstance& instance) {
  std::vector<std::int32_t> pages;
  for (std::int32_t row = 0; row < instance.table->primary->RowCount(); ++row)
    pages.push_back(View(instance, row).firstPageOfGroup);
  return pages;
}

TEST(Paginator, ARowAtThePageTopNeverBreaksAndTheRowsAfterItCountTheWholePagesItSpans) {
  struct Case {
    std::vector<std::int32_t> heights;  // pixels per row
    std::vector<std::int32_t> pages;    // the page each row starts on
    std::int32_t total;                 // pages laid out
    std::vector<std::int32_t> spans;    // pages per page-table entry
  };
  // The page holds 100 pixels of rows.
  const Case cases[] = {
      {{50, 250, 30}, {1, 2, 4}, 4, {1, 3}},  // moves to a page of its own, then runs on over two more
      {{250, 20}, {1, 3}, 3, {3}},            // the first row never breaks: the next one follows its last part
      {{100, 100, 1}, {1, 2, 3}, 3, {1, 1, 1}},
      {{40, 40, 40}, {1, 1, 2}, 2, {1, 1}},
  };
  for (const Case& c : cases) {
    auto instance = testing::WindowlessRows(kPlain, static_cast<int>(c.heights.size()), 400, 300);
    instance->state2.Set(State2::VariableRowHeight);
    for (std::size_t row = 0; row < c.heights.size(); ++row) {
      RPRowView& view = View(*instance, static_cast<std::int32_t>(row));
      view.flags.Set(RowViewFlag::FixedHeight);
      view.fixedHeight = c.heights[row];
    }
    instance->state.Set(State::Printing);
    instance->view.pageHeight = 100;
    rpPaginate(*instance);
    ASSERT_NE(instance->pages, nullptr);
    EXPECT_EQ(AbsolutePages(*instance), c.pages) << c.heights[0];
    EXPECT_EQ(instance->pages->pageCount, c.total) << c.heights[0];
    EXPECT_EQ(instance->pages->PageTotal(), c.total) << c.heights[0];
    std::vector<std::int32_t> spans;
    for (const RPPageEntry& entry : instance->pages->entries) spans.push_back(entry.pageCount);
    EXPECT_EQ(spans, c.spans) << c.heights[0];
    // Without a group the page within the group is the page itself.
    for (std::size_t row = 0; row < c.heights.size(); ++row)
      EXPECT_EQ(View(*instance, static_cast<std::int32_t>(row)).pageNumber, c.pages[row]) << row;
  }
}

TEST(Paginator, ARowThatStartsAPageInsideAGroupWithAutoSizingHeadersGetsASplitEntry) {
  // Pages of 100 pixels: a group header (24) and three rows (60) fill one; the page after repeats the header.
  // Row 10 starts a group on the page of row 9 (44 + 24 + 20 fit); row 11 no longer fits. Rows 9 and 11 end a group
  // run: their group-break entries keep the header heights instead.
  auto instance = testing::WindowlessRows(kGrouped, 12, 400, 300);
  instance->state.Set(State::Printing);
  instance->view.pageHeight = 100;
  rpPaginate(*instance);
  const std::vector<std::int32_t> split = {3, 6}, pageTops = {3, 6, 9, 11};
  for (std::int32_t row = 0; row < 12; ++row) {
    const RPRowView& view = View(*instance, row);
    const bool expected = std::find(split.begin(), split.end(), row) != split.end();
    ASSERT_EQ(view.splitEntry != nullptr, expected) << row;
    if (expected) {
      ASSERT_EQ(view.splitEntry->headerHeights.size(), 1u);
      EXPECT_EQ(view.splitEntry->headerHeights[0], 24) << row;
      EXPECT_EQ(view.splitEntry->headerTotal, 24) << row;
    }
    if (std::find(pageTops.begin(), pageTops.end(), row) == pageTops.end()) continue;
    // The row stands under the header the page repeats.
    const RPPageEntry* page = instance->pages->FindPageOfRow(row);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->firstRowArgument, row);
    EXPECT_EQ(view.y, page->top + 24) << row;
  }
  EXPECT_EQ(AbsolutePages(*instance), (std::vector<std::int32_t>{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5}));
  // A later run that no longer breaks there drops the split entries.
  instance->view.pageHeight = 0;
  rpPaginate(*instance);
  for (std::int32_t row = 0; row < 12; ++row) EXPECT_EQ(View(*instance, row).splitEntry, nullptr) << row;
}

TEST(Paginator, AnObjectThePageEndWouldCutStartsOnTheNextPageWhenPushingIsOn) {
  // A row taller than its page of 120 pixels stays on it; its object at 100 .. 140 would be cut at 120.
  constexpr char16_t kTall[] =
      uR"(release 11.5;
recordpane(units=1)
detail(height=150 height.autosize=yes)
table(column=(type=long name=id dbname="t.id"))
text(name=cut band=detail x="4" y="100" width="80" height="40" text="cut")
)";
  struct Case {
    bool push;
    std::int32_t rowHeight;  // the row grows by the push, keeping the design gap below the object
    std::int64_t y;          // where the object is painted
  };
  for (const Case& c : {Case{false, 150, 100}, Case{true, 171, 121}}) {
    auto instance = testing::WindowlessRows(kTall, 1, 400, 300);
    if (c.push) instance->state3.Set(State3::PushCutObjects);
    instance->state.Set(State::Printing);
    instance->view.pageHeight = 120;
    rpPaginate(*instance);
    EXPECT_EQ(View(*instance, 0).height, c.rowHeight) << c.push;
    RPObjectRecord& text = *instance->detail->objects.front();
    EXPECT_EQ(rpObjectBox(*instance, text, 0).y, c.y) << c.push;
    instance->state.Clear(State::Printing);
    EXPECT_EQ(rpObjectBox(*instance, text, 0).y, 100) << "the screen never pushes";
  }
}

TEST(Paginator, AGraphIsAsWideAsTheDisplayItIsLaidOutFor) {
  struct Case {
    PresentationStyle style;
    std::int16_t clientWidth;
    bool printing;
    std::int32_t right;  // maxObjectRight afterwards, units (pixels here)
  };
  const Case cases[] = {
      {PresentationStyle::Graph, 400, false, 400},
      {PresentationStyle::Graph, 400, true, 400 - 25},  // the printed display starts at the left margin
      {PresentationStyle::Graph, 0, false, 7},          // no display: left as it was
      {PresentationStyle::Tabular, 400, false, 7},
  };
  for (const Case& c : cases) {
    auto instance = testing::WindowlessRows(kPlain, 3, c.clientWidth, 300);
    instance->presentationStyle = c.style;
    instance->view.maxObjectRight = 7;
    instance->view.marginLeft = 25;
    if (c.printing) instance->state.Set(State::Printing);
    instance->view.pageHeight = 100;
    rpPaginate(*instance);
    EXPECT_EQ(instance->view.maxObjectRight, c.right) << c.clientWidth << " " << c.printing;
  }
}

TEST(Paginator, APreviewBreaksItsPagesInPrinterPixelsAndKeepsPositionsScaledToItsZoom) {
  constexpr char16_t kPreviewed[] =
      uR"(release 11.5;
recordpane(units=1 print.margin.left=40 print.margin.top=40 print.margin.right=40 print.margin.bottom=40)
header(height=30)
detail(height=37)
footer(height=30)
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
)";
  std::vector<std::int32_t> firstRows;  // at 100%
  std::vector<std::int32_t> printerY;
  for (const int zoom : {100, 60, 33}) {
    auto instance = testing::WindowlessRows(kPreviewed, 80, 900, 1200);
    const std::string digits = std::to_string(zoom);
    ASSERT_FALSE(instance->presentation
                     ->ModifyRequest(u"recordpane.print.preview=yes recordpane.print.preview.zoom=" +
                                     std::u16string(digits.begin(), digits.end()))
                     .has_value());
    ASSERT_NE(instance->pages, nullptr);
    EXPECT_TRUE(instance->state.Has(State::PrintPreview)) << "the run switches back";
    EXPECT_FALSE(instance->state.Has(State::Printing)) << zoom;
    std::vector<std::int32_t> first;
    for (const RPPageEntry& entry : instance->pages->entries) first.push_back(entry.firstRowArgument);
    if (zoom == 100) {
      firstRows = first;
      for (std::int32_t row = 0; row < 80; ++row) printerY.push_back(View(*instance, row).y);
      ASSERT_GT(firstRows.size(), 1u);
      continue;
    }
    EXPECT_EQ(first, firstRows) << "the same pages at " << zoom << "%";
    EXPECT_FLOAT_EQ(instance->pages->scale, static_cast<float>(zoom) / 100) << zoom;
    for (std::int32_t row = 0; row < 80; ++row) {
      const RPRowView& view = View(*instance, row);
      EXPECT_TRUE(view.flags.Has(RowViewFlag::PositionScaled)) << row;
      EXPECT_EQ(view.y, static_cast<std::int32_t>(
                            std::floor(printerY[static_cast<std::size_t>(row)] * (static_cast<float>(zoom) / 100))))
          << zoom << "% row " << row;
    }
    // The page shown starts where its first row's page starts, at the zoom.
    const RPPageEntry& second = instance->pages->entries[1];
    ASSERT_TRUE(instance->presentation != nullptr);
    EXPECT_EQ(instance->pages->PartTop(second, 0),
              static_cast<std::int64_t>(static_cast<double>(second.top) * instance->pages->scale));
  }
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

enum class Output { Screen, Printer, UnpagedPrinter };

// The row height of a detail band sized by one text of `width` pixels, on the screen or printed at 600 dots per
// inch (unpaged: into a caller's context, which never takes the screen's context).
std::int32_t TextRowHeight(const std::u16string& text, int width, Output output) {
  const std::string digits = std::to_string(width);
  const std::u16string definition =
      u"release 11.5;\nrecordpane(units=1)\ndetail(height=10 height.autosize=yes)\n"
      u"table(column=(type=long name=id dbname=\"t.id\"))\n"
      u"text(name=t band=detail x=\"0\" y=\"0\" width=\"" +
      std::u16string(digits.begin(), digits.end()) +
      u"\" height=\"10\" height.autosize=yes font.face=\"Liberation Sans\" "
      u"font.height=\"-10\" text=\"" +
      text + u"\")\n";
  auto instance = testing::WindowlessRows(definition.c_str(), 1, 900, 600);
  if (instance == nullptr) return -1;
  instance->resolution.printerDpiX = instance->resolution.printerDpiY = 600;
  if (output != Output::Screen) instance->state.Set(State::Printing);
  if (output == Output::UnpagedPrinter) instance->state2.Set(State2::OwnResolution);
  instance->view.pageHeight = 100000;
  rpPaginate(*instance);
  return View(*instance, 0).height;
}

// The lines a text of `width` pixels breaks into, from the heights of one and of two lines.
int Lines(const std::u16string& text, int width, Output output) {
  const std::int32_t one = TextRowHeight(u"x", width, output);
  const std::int32_t two = TextRowHeight(u"x~r~nx", width, output);
  const std::int32_t height = TextRowHeight(text, width, output);
  return two > one ? 1 + (height - one + (two - one) / 2) / (two - one) : 0;
}

TEST(Paginator, WithTheSwitchSetPrintedTextBreaksItsLinesWhereTheScreenBreaksThem) {
  // The switch is read once per process: this test needs a process of its own (as ctest runs each test).
  ::setenv("KF_ForcePrintLineBreakSame", "1", 1);
  if (runtime::ForcePrintLineBreakSame() != 1) GTEST_SKIP() << "the switch was read before this test";
  const std::u16string text =
      u"Printed text measured against the printer's metrics can break its lines elsewhere than the screen "
      u"does, which moves every row after it";
  int differing = 0;
  for (int width = 40; width <= 400; width += 5) {
    const int screen = Lines(text, width, Output::Screen);
    ASSERT_GT(screen, 0) << width;
    EXPECT_EQ(Lines(text, width, Output::Printer), screen) << width;
    if (Lines(text, width, Output::UnpagedPrinter) != screen) ++differing;
  }
  // The printer's own metrics break some of these widths differently (else the test shows nothing here).
  if (differing == 0) GTEST_SKIP() << "the printer's and the screen's metrics break every width alike";
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

TEST(Paginator, TrailersStartBelowTheLineOfRowsAcrossThatTheirRowEnds) {
  // Two rows a line; the odd rows are four lines of text high, the even ones one line. The group's last row is
  // short and shares its line with a tall one: its trailer stands below the line, not below the short row.
  constexpr char16_t kAcross[] =
      uR"def(release 11.5;
recordpane(units=1 rows_per_detail=2)
detail(height=20 height.autosize=yes)
table(column=(type=long name=id dbname="t.id"))
group(level=1 header.height=0 trailer.height=20 by=("1"))
compute(name=lines band=detail x="4" y="0" width="120" height="18" height.autosize=yes
 expression="if(mod(id, 2) = 1, 'one~r~ntwo~r~nthree~r~nfour', 'x')")
)def";
  auto instance = testing::WindowlessRows(kAcross, 4, 400, 300);
  instance->state.Set(State::Printing);
  instance->view.pageHeight = 10000;
  rpPaginate(*instance);
  const RPRowView& tall = View(*instance, 2);
  const RPRowView& last = View(*instance, 3);
  ASSERT_EQ(last.y, tall.y) << "one line";
  ASSERT_LT(last.height, tall.height);
  ASSERT_NE(last.groupBreak, nullptr);
  EXPECT_EQ(last.groupBreak->trailerY, tall.y + tall.height);
  RPPagedRow placed;
  ASSERT_TRUE(rpPagedRow(*instance, 3, placed));
  EXPECT_EQ(placed.trailerTop, tall.y + tall.height) << "painting places the trailer there too";
}

// A later row of a rows-across line stands in its line: the line's first row measured the columns of every slot.
// Measured as a line of its own it took the second slot's column from the next line: a short line grew by that
// text, and the page broke inside the line, so that every later line paired other rows (and one printed twice).
TEST(Paginator, ALaterRowOfALineAcrossNeitherGrowsItNorBreaksThePageInsideIt) {
  constexpr char16_t kSlots[] =
      uR"def(release 11.5;
recordpane(units=1 rows_per_detail=2)
detail(height=20 height.autosize=yes)
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18" height.autosize=yes)
column(name=id_2 band=detail id=1 row_in_detail=2 x="100" y="1" width="80" height="18" height.autosize=yes)
)def";
  auto instance = testing::WindowlessRows(kSlots, 6, 400, 300);
  // Row 4 (the first of the third line) is 140 pixels high, every other row 18.
  rpSetAutoHeightMeasure([](RPInstance&, RPObjectRecord&, std::int32_t row) { return row == 4 ? 140 : 18; });
  instance->state.Set(State::Printing);
  instance->view.pageHeight = 150;
  rpPaginate(*instance);
  rpSetAutoHeightMeasure(nullptr);
  const std::int32_t line = View(*instance, 0).height;
  EXPECT_LT(line, 40);
  EXPECT_EQ(View(*instance, 1).y, View(*instance, 0).y);
  EXPECT_EQ(View(*instance, 2).y, View(*instance, 0).y + line) << "row 1 did not grow the first line";
  EXPECT_EQ(View(*instance, 3).y, View(*instance, 2).y) << "rows 2 and 3 share their line";
  // The third line does not fit below the second: the page breaks before it, and only there.
  EXPECT_EQ(AbsolutePages(*instance), (std::vector<std::int32_t>{1, 1, 1, 1, 2, 2}));
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

TEST(Paginator, ResetPageCountNumbersEachGroupsPagesFromOneWhileTheAbsolutePageGoesOn) {
  // Groups of seven rows of 20 pixels on pages of 100: each group starts a page and runs over two.
  const auto definition = [](bool reset) {
    return std::u16string(
               u"release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
               u"table(column=(type=long name=id dbname=\"t.id\"))\n"
               u"group(level=1 header.height=0 trailer.height=0 newpage=yes resetpagecount=") +
           (reset ? u"yes" : u"no") +
           u" by=(\"int((id - 1) / 7)\"))\n"
           u"column(name=id band=detail id=1 x=\"4\" y=\"1\" width=\"80\" height=\"18\")\n";
  };
  const std::vector<std::int32_t> absolute = {1, 1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 3, 4, 4, 5, 5, 5, 5, 5, 6, 6};
  for (const bool reset : {true, false}) {
    auto instance = testing::WindowlessRows(definition(reset).c_str(), 21, 400, 300);
    instance->state.Set(State::Printing);
    instance->view.pageHeight = 100;
    rpPaginate(*instance);
    ASSERT_NE(instance->pages, nullptr);
    EXPECT_EQ(AbsolutePages(*instance), absolute) << reset;
    const std::vector<std::int32_t> restarted = {1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 2, 2};
    std::vector<std::int32_t> inGroup;
    for (std::int32_t row = 0; row < 21; ++row) inGroup.push_back(View(*instance, row).pageNumber);
    EXPECT_EQ(inGroup, reset ? restarted : absolute) << reset;
    // The pages on which such a group starts say so, the first page too (the group starts there without a break).
    const std::vector<bool> groupStarts = {true, false, true, false, true, false};
    std::vector<bool> starts;
    for (const RPPageEntry& entry : instance->pages->entries) starts.push_back(entry.resetsPageCount);
    EXPECT_EQ(starts, reset ? groupStarts : std::vector<bool>(6, false)) << reset;
  }
}

TEST(Paginator, TheRunLeavesWhatItLaidOutAndClearsAStalePrintJobWord) {
  auto instance = testing::WindowlessRows(kPlain, 7, 400, 300);
  instance->state.Set(State::Printing);
  instance->view.pageHeight = 50;
  instance->printJobActive = 1;
  // Seven rows of 20 on pages of 50: two a page, the rest of each page left empty.
  EXPECT_EQ(rpPaginate(*instance), 3 * 50 + 20);
  EXPECT_EQ(instance->laidOutHeight, 3 * 50 + 20);
  EXPECT_EQ(instance->printJobActive, 0) << "a layout since the job's own is not the job's";
}

// A nested child laid out where its parent's row stands, near the end of the parent's page: a first row that does
// not fit there starts the next page, which is the parent's next page, counted once.
TEST(Paginator, AChildsFirstRowThatDoesNotFitWhereItStandsIsOnTheParentsNextPage) {
  for (const std::int32_t parentPageY : {0, 900, 2900}) {
    auto parent = testing::WindowlessRows(kPlain, 1, 400, 300);
    auto child = testing::WindowlessRows(kPlain, 3, 400, 300);
    child->state2.Set(State2::VariableRowHeight);
    for (std::int32_t row = 0; row < 3; ++row) {
      RPRowView& view = View(*child, row);
      view.flags.Set(RowViewFlag::FixedHeight);
      view.fixedHeight = 200;
    }
    child->state2.Set(State2::NestedChildInstance);
    child->nestedLink = std::make_unique<RPNestedLink>();
    child->nestedLink->parent = parent.get();
    // The parent paginates its row at page y 900 of its page (total y as far down as the pages before).
    RPNestedPrintState& placing = rpNestedPrintState(*parent);
    placing.flags.Set(NestedPrintFlag::Paginating);
    placing.flags.Set(NestedPrintFlag::Positioned);
    placing.parentPageHeight = 1000;
    placing.parentPageY = parentPageY % 1000;
    placing.parentTotalY = parentPageY;
    child->state.Set(State::Printing);
    RPPaginator(*child, nullptr).Run(0);
    const std::int32_t page = parentPageY / 1000 + 1;
    // At the page top the first row stays; further down it goes to the next page with the rows after it.
    const std::vector<std::int32_t> expected = parentPageY % 1000 == 0
                                                   ? std::vector<std::int32_t>{page, page, page, page}
                                                   : std::vector<std::int32_t>{page + 1, page + 1, page + 1, page + 1};
    std::vector<std::int32_t> pages = AbsolutePages(*child);
    pages.push_back(View(*child, 2).y / 1000 + 1);
    EXPECT_EQ(pages, expected) << parentPageY;
  }
}

}  // namespace
}  // namespace rp
