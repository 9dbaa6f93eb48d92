// The page functions answered from a layout whose rows have no page numbers yet.

#include "engine/expr/page_functions.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/control/scroll/scroll_service.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/expr/eval_context.h"
#include "engine/layout/page_table.h"
#include "engine/paint/windowless_rows.h"

namespace rp {
namespace {

// A plain report with no header, footer, summary or group, so pages follow from the row positions
// alone. Its detail height of 100 matches the rows of 100 pixels that the tests below write into
// the row views. Tests that need other bands build their own definition.
constexpr const char16_t* kRows =
    u"release 11.5;\nrecordpane(units=1)\ndetail(height=100)\n"
    u"table(column=(type=long name=id dbname=\"t.id\"))\n"
    u"column(name=id band=detail id=1 x=\"4\" y=\"1\" width=\"80\" height=\"18\")\n";

// The context borrows raw pointers to the instance and its table, so the instance has to outlive
// it. Fields not set here keep their defaults. The row may lie outside the table: the cases
// without rows pass 0 and -1.
RPEvalContext ContextOf(RPInstance& instance, std::int32_t row) {
  RPEvalContext context;
  context.instance = &instance;
  context.table = instance.table.get();
  context.row = row;
  return context;
}

// Rows of 100 pixels, one after the other; a row's page number 0 is one not known yet.
TEST(PageFunctions, PagesOfRowsOnTheScreenAndInPrintPreview) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> pageNumbers;  // one per row
    std::int32_t pageHeight;
    std::int32_t printColumns;  // 0: on the screen; else print preview with that many newspaper columns
    std::int32_t row;
    // page is the expected answer of rpEvalPage with false, pageAbs the one with true. They are
    // whole numbers, so comparing doubles exactly is fine.
    double page, pageAbs, pageCount;
  };
  // Parentheses matter here: they make 13 zeros, where braces would make a vector of the two
  // values 13 and 0. With pages of 500 the last row gives 1200 / 500 = 2 whole pages before it, so
  // page 3.
  const std::vector<std::int32_t> unknown(13, 0);  // the last row starts at 1200
  // In the case of a page number above the count, all three rows end by 300, within one page of
  // 500, so a count of 2 can only come from the stored numbers: the last row's is 2, and row 1's 4
  // is cut to it. With two columns, laid-out page p is on sheet (p - 1) / 2 + 1: page 3 gives 2,
  // and four pages give 2 sheets.
  const Case cases[] = {
      {"a row not numbered yet is on the page of its position", unknown, 500, 0, 12, 3, 3, 3},
      {"the first row", unknown, 500, 0, 0, 1, 1, 3},
      {"a page height of 0 puts every row on page 1", unknown, 0, 0, 12, 1, 1, 1},
      {"no rows", {}, 500, 0, 0, 1, 1, 1},
      {"no rows and no page height", {}, 0, 0, -1, 1, 1, 1},
      {"a page number above the count is cut to it", {1, 4, 2}, 500, 0, 1, 2, 2, 2},
      {"one column: each laid-out page is a sheet", {1, 2, 3, 4}, 500, 1, 2, 3, 3, 4},
      {"two columns: laid-out pages 1 and 2 are sheet 1", {1, 2, 3, 4}, 500, 2, 1, 1, 1, 2},
      {"two columns: laid-out page 3 is sheet 2", {1, 2, 3, 4}, 500, 2, 2, 2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto rows = static_cast<int>(c.pageNumbers.size());
    auto instance = testing::WindowlessRows(kRows, rows, 400, 300);
    ASSERT_NE(instance, nullptr);
    instance->view.pageHeight = c.pageHeight;
    instance->view.previewRowsHeight = c.pageHeight;
    for (int r = 0; r < rows; ++r) {
      // The geometry is written by hand over whatever the fixture laid out, so that each case
      // decides alone which rows have a number and which must be placed by y.
      RPRowView& view = instance->table->primary->View(r, 0);
      view.y = r * 100;
      view.height = 100;
      view.pageNumber = c.pageNumbers[static_cast<std::size_t>(r)];
    }
    // Preview needs a page table. It gets one page for each row, which agrees with the row numbers
    // 1, 2, 3, 4 of the preview cases, and it is closed with the last row once all pages are
    // added.
    if (c.printColumns > 0) {
      instance->state.Set(State::PrintPreview);
      instance->print.columns = static_cast<std::int16_t>(c.printColumns);
      instance->pages = std::make_unique<RPPageTable>();
      for (int r = 0; r < rows; ++r) instance->pages->AddPage(r, r, r * 100);
      instance->pages->Close(rows - 1);
      instance->pages->pageHeight = c.pageHeight;
    }
    const RPEvalContext context = ContextOf(*instance, c.row);
    EXPECT_EQ(rpEvalPage(context, false), c.page);
    EXPECT_EQ(rpEvalPage(context, true), c.pageAbs);
    EXPECT_EQ(rpEvalPageCount(context), c.pageCount);
  }
}

// No page height yet (no printer metrics, no detail area): every state that numbers pages by dividing by it
// answers page 1 instead.
TEST(PageFunctions, APageHeightOf0GivesPage1) {
  struct Case {
    const char* what;
    bool printing, nestedReports, nestedChild;
  };
  // The first case sets no flag, the second sets the nested flag on the evaluated report itself,
  // and the third leaves it to the block below, which sets it on the parent only.
  const Case cases[] = {
      {"on the screen, the last row while the current row is past it", false, false, false},
      {"printing a report with nested reports", true, true, false},
      {"a nested report printed inside its parent", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The parent is declared before the child and so destroyed after it, which keeps the raw
    // parent pointer in the child's link valid for the child's whole life. Both are built in every
    // case, though the child is evaluated only in the last.
    auto parent = testing::WindowlessRows(kRows, 3, 400, 300);
    auto child = testing::WindowlessRows(kRows, 3, 400, 300);
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    for (RPInstance* instance : {parent.get(), child.get()}) {
      instance->view.pageHeight = 0;
      instance->view.previewRowsHeight = 0;
      // The rows are 0 to 2, so 3 is one past the end.
      instance->table->currentRow = 3;
      for (int r = 0; r < 3; ++r) {
        RPRowView& view = instance->table->primary->View(r, 0);
        view.y = 700 + r * 100;  // past where a page would end, were there a page height
        view.height = 100;
        view.pageNumber = 0;
      }
      // The single page is added and closed with row 0, while the row evaluated below is row 2,
      // which lies beyond it.
      if (c.printing) {
        instance->state.Set(State::Printing);
        instance->pages = std::make_unique<RPPageTable>();
        instance->pages->AddPage(0, 0, 0);
        instance->pages->Close(0);
      }
      if (c.nestedReports) instance->state2.Set(State2::HasNestedReports);
    }
    RPInstance* evaluated = parent.get();
    if (c.nestedChild) {
      parent->state2.Set(State2::HasNestedReports);
      // Both sides of the nesting have to be set up: the flag on the child, and the link that
      // names its parent and the parent's row, here the last one.
      child->state2.Set(State2::NestedChildInstance);
      child->nestedLink = std::make_unique<RPNestedLink>();
      child->nestedLink->parent = parent.get();
      child->nestedLink->parentRow = 2;
      evaluated = child.get();
    }
    const RPEvalContext context = ContextOf(*evaluated, 2);
    EXPECT_EQ(rpEvalPage(context, false), 1);
    EXPECT_EQ(rpEvalPage(context, true), 1);
    EXPECT_EQ(rpEvalPageCount(context), 1);
  }
}

// Print preview turned page by page: the rows of the page shown are on that page, of all the pages laid out; in
// a group that restarts the count, of the group's pages.
TEST(PageFunctions, PagesTurnedInPrintPreview) {
  struct Case {
    const char* what;
    const char16_t* group;
    // When set, each page holds one group of one row, so the expected answer is page 1 of 1 on
    // every page, while the absolute page still runs on.
    bool restarts;
  };
  const Case cases[] = {
      {"no groups", u"", false},
      {"every row a group on a new page that restarts the count",
       u"group(level=1 header.height=0 trailer.height=0 by=(\"id\") newpage=yes resetpagecount=yes)\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The group text goes between the table and the column, and an empty one leaves the definition
    // without groups. It is wrapped in a std::u16string because two literals cannot be joined with
    // +.
    const std::u16string definition =
        u"release 11.5;\nrecordpane(units=1)\nheader(height=30)\ndetail(height=40)\nfooter(height=30)\n"
        u"table(column=(type=long name=id dbname=\"t.id\"))\n" +
        std::u16string(c.group) + u"column(name=id band=detail id=1 x=\"4\" y=\"1\" width=\"80\" height=\"18\")\n";
    auto instance = testing::WindowlessRows(definition.c_str(), 60, 900, 1200);
    ASSERT_NE(instance, nullptr);
    // An empty result means the request succeeded. Turning preview on is what lays out the pages,
    // so the page table is checked only after it.
    ASSERT_FALSE(instance->presentation->ModifyRequest(u"recordpane.print.preview=yes").has_value());
    ASSERT_NE(instance->pages, nullptr);
    const std::int32_t pages = instance->pages->PageTotal();
    // At least three pages, so that the loop sees a first, a middle and a last one.
    ASSERT_GT(pages, 2);
    RPScrollService scroll(*instance);
    // CurrentPage counts from 0 and the page functions from 1, hence page + 1. The assertion stops
    // the test if a turn does not move by exactly one page. The rows on screen are read anew each
    // time because turning the page changes them.
    for (std::int32_t page = 0; page < pages; ++page) {
      SCOPED_TRACE(page);
      ASSERT_EQ(instance->pages->CurrentPage(), page);
      const std::int32_t first = instance->table->firstRowOnScreen;
      const std::int32_t last = instance->table->lastRowOnScreen;
      for (const std::int32_t row : {first, last}) {
        const RPEvalContext context = ContextOf(*instance, row);
        EXPECT_EQ(rpEvalPage(context, false), c.restarts ? 1 : page + 1);
        EXPECT_EQ(rpEvalPage(context, true), page + 1);
        EXPECT_EQ(rpEvalPageCount(context), c.restarts ? 1 : pages);
      }
      scroll.PreviewCommand(ScrollCommand::NextPage, 0);
    }
  }
}

// A report 1000 pixels wide on sheets of 400 printable pixels.
TEST(PageFunctions, PagesAcross) {
  struct Case {
    const char* what;
    bool label, preview, printing;
    std::int32_t printableWidth, scrolledAcross, pageAcross;
    double across, countAcross;
  };
  // 1000 pixels on sheets of 400 need 400 + 400 + 200, so 3 sheets. Scrolled by 800 the view
  // starts at 800 / 400 = 2, the third part. While printing, the sheet across counts from 0, so 1
  // is the second. A width of 0 must not be divided by and gives 1.
  const Case cases[] = {
      {"print preview, the left part", false, true, false, 400, 0, 0, 1, 3},
      {"print preview, scrolled to the third part", false, true, false, 400, 800, 0, 3, 3},
      {"labels are never wider than their sheet", true, true, false, 400, 800, 0, 1, 1},
      {"printing the second sheet across", false, false, true, 400, 0, 1, 2, 3},
      {"printing with no printable width", false, false, true, 0, 0, 0, 1, 1},
      {"on the screen", false, false, false, 400, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto instance = testing::WindowlessRows(kRows, 3, 400, 300);
    ASSERT_NE(instance, nullptr);
    if (c.label) instance->presentationStyle = PresentationStyle::Label;
    instance->widestObjectExtent = 1000;
    RPViewOffsets& view = instance->view;
    // Without margins the page width set below is the printable width.
    view.marginLeft = view.marginRight = 0;
    if (c.preview) {
      instance->state.Set(State::PrintPreview);
      view.pageWidth = c.printableWidth;
      view.previewScrollX = c.scrolledAcross;
    }
    if (c.printing) {
      instance->state.Set(State::Printing);
      // Printing takes the width from the client area, where preview takes it from the page.
      view.clientWidth = static_cast<std::int16_t>(c.printableWidth);
      instance->currentPageAcross = static_cast<std::int16_t>(c.pageAcross);
    }
    const RPEvalContext context = ContextOf(*instance, 0);
    EXPECT_EQ(rpEvalPageAcross(context), c.across);
    EXPECT_EQ(rpEvalPageCountAcross(context), c.countAcross);
  }
}

// Rows of 20 pixels; with a summary band that holds an object, the count reaches to where the summary ends.
TEST(PageFunctions, TheCountBeforePaginationReachesTheEndOfTheSummary) {
  struct Case {
    const char16_t* summary;
    int rows, pageHeight, pages;
  };
  // Without a summary object the start of the last row decides: 180 / 100 gives page 2, although
  // the rows end at 200. With one, the summary's end decides: 10 rows end at 200 and 60 more make
  // 260, page 3; 4 rows end at 80, and 140 is page 2, where the last row's start at 60 would give
  // 1.
  const Case cases[] = {
      {u"summary(height=0)\n", 10, 100, 2},  // the last row starts at 180
      {u"summary(height=60)\ntext(band=summary text=\"Total\" x=\"4\" y=\"1\" width=\"80\" height=\"18\")\n", 10, 100,
       3},  // the summary ends at 260
      {u"summary(height=60)\ntext(band=summary text=\"Total\" x=\"4\" y=\"1\" width=\"80\" height=\"18\")\n", 4, 100,
       2},                                    // ... at 140
      {u"summary(height=60)\n", 10, 100, 2},  // an empty summary does not count
  };
  int index = 0;
  for (const Case& c : cases) {
    ++index;
    const std::u16string definition =
        u"release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=20)\nfooter(height=20)\n" +
        std::u16string(c.summary) +
        u"table(column=(type=long name=id dbname=\"t.id\"))\n"
        u"column(name=id band=detail id=1 x=\"4\" y=\"1\" width=\"80\" height=\"18\")\n";
    auto instance = testing::WindowlessRows(definition.c_str(), c.rows, 400, 300);
    ASSERT_NE(instance, nullptr);
    instance->view.pageHeight = c.pageHeight;
    for (int r = 0; r < c.rows; ++r) {
      RPRowView& view = instance->table->primary->View(r, 0);
      view.y = r * 20;
      view.height = 20;
      // Number 0 leaves the count to be worked out from the positions.
      view.pageNumber = 0;
    }
    RPEvalContext context;
    context.instance = instance.get();
    context.table = instance->table.get();
    context.row = 0;
    EXPECT_EQ(rpEvalPageCount(context), c.pages) << "case " << index;
  }
}

}  // namespace
}  // namespace rp
