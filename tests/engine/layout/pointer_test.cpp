/*
 * Checks how a mouse position becomes a cursor and a pointer mode, and how rows and columns turn
 * into edit flags, edit cells and item texts. A fixture compiles one small definition and keeps
 * the instance with its text and column; the tests set state flags, rows or properties on it and
 * then call the layout functions. Results are read in several places: the returned choice, the
 * mode and object kept with the instance, and the platform's cursor, which is shared state outside
 * the fixture. Cell tests depend on order: append rows, rebuild the presentation for its tab
 * order, then compute the visible rows.
 */
#include "engine/layout/pointer.h"

#include <gtest/gtest.h>

#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/new_row.h"
#include "engine/gobs/column_gob.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/rows_on_screen.h"
#include "platform/window/input.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "support/compile_fixture.h"
#include "support/cursor_samples.h"

namespace rp {
namespace {

using platform::SystemCursor;

// The coordinates in the tests come from here: the text covers x 10 to 60 and y 10 to 70 in the
// header, and rows are 20 high. The protect expression gives 1 for the second row only, so one
// column serves as both an editable and a protected cell.
constexpr std::string_view kDefinition = R"def(release 11.5;
recordpane(units=1)
header(height=100)
detail(height=20)
table(column=(type=char(10) name=a dbname="t.a"))
text(name=t band=header x="10" y="10" width="50" height="60" text="T")
column(name=a band=detail id=1 x="10" y="2" width="50" height="16" tabsequence=10 protect="0~tif(getrow() = 2, 1, 0)")
)def";

class Pointer : public ::testing::Test {
 protected:
  void SetUp() override {
    compiled_ = testing::Compile(kDefinition);
    // A fatal assertion returns from SetUp, so the lines below never dereference a null instance.
    ASSERT_NE(compiled_.instance, nullptr) << compiled_.error;
    instance_ = compiled_.instance.get();
    instance_->view.clientWidth = 300;
    instance_->view.clientHeight = 200;
    text_ = instance_->presentation->LookupRecord(u"t");
    column_ = instance_->presentation->LookupRecord(u"a");
  }
  // Keeps the compiled instance alive; the three raw pointers below point into it and are valid
  // only as long as it is.
  testing::Compiled compiled_;
  RPInstance* instance_ = nullptr;
  RPObjectRecord* text_ = nullptr;
  RPObjectRecord* column_ = nullptr;
};

TEST_F(Pointer, FramesOfAResizeableObjectGiveResizeModes) {
  text_->flags.Set(ObjectFlag::Resizeable);
  instance_->state.Set(State::PointerTracking);
  struct Case {
    int x, y;
    PointerMode mode;
    SystemCursor cursor;
  };
  // The points lie just outside the text's frame. A corner wins over an edge near the frame's
  // ends: (9, 40) is level with the middle and gives the left edge, while (9, 12), two pixels
  // below the top, gives the top left corner.
  const Case cases[] = {
      {9, 40, PointerMode::LeftEdge, SystemCursor::SizeWE},  // one pixel left, level with the middle
      {35, 8, PointerMode::TopEdge, SystemCursor::SizeNS},   {61, 72, PointerMode::BottomRight, SystemCursor::SizeNWSE},
      {9, 12, PointerMode::TopLeft, SystemCursor::SizeNWSE}, {61, 12, PointerMode::TopRight, SystemCursor::SizeNESW},
  };
  for (const Case& c : cases) {
    const RPPointerChoice choice = rpUpdateMousePointer(*instance_, c.x, c.y);
    EXPECT_EQ(rpPointerMode(*instance_), c.mode) << c.x << "," << c.y;
    EXPECT_EQ(choice.cursor, c.cursor) << c.x << "," << c.y;
    EXPECT_EQ(platform::GetCursor(), c.cursor);
    EXPECT_EQ(rpPointerObject(*instance_), text_);
  }
  // Inside the object: no resize mode.
  rpUpdateMousePointer(*instance_, 35, 40);
  EXPECT_EQ(rpPointerMode(*instance_), PointerMode::None);

  // While a resize holds the mouse, its cursor stays wherever the mouse goes.
  rpSetPointerMode(*instance_, PointerMode::RightEdge, text_);
  // The point used next is far from the text, so the cursor can only come from the mode stored
  // above, not from a hit.
  instance_->state.Set(State::MouseCaptured);
  EXPECT_EQ(rpUpdateMousePointer(*instance_, 250, 150).cursor, SystemCursor::SizeWE);
  EXPECT_EQ(rpPointerMode(*instance_), PointerMode::RightEdge);
}

TEST_F(Pointer, APreviewMarginDragKeepsItsCursorWhileCaptured) {
  instance_->state.Set(State::MouseCaptured);
  for (const auto& [mode, cursor] : {std::pair{11, SystemCursor::SizeWE}, std::pair{12, SystemCursor::SizeWE},
                                     std::pair{13, SystemCursor::SizeNS}, std::pair{14, SystemCursor::SizeNS}}) {
    rpLayoutState(*instance_).pointerMode = static_cast<std::int16_t>(mode);
    // Neighbouring cases expect the same cursor, so without this reset the one left by mode 11
    // would satisfy the check for mode 12.
    platform::SetCursor(SystemCursor::Arrow);
    EXPECT_EQ(rpUpdateMousePointer(*instance_, 250, 150).cursor, cursor) << mode;
    EXPECT_EQ(platform::GetCursor(), cursor) << mode;
  }
}

TEST_F(Pointer, AHyperlinkPointerShowsTheHand) {
  instance_->state.Set(State::PointerTracking);
  ASSERT_FALSE(instance_->presentation->ModifyRequest(u"t.pointer='HyperLink!'").has_value());
  platform::SetCursor(SystemCursor::Arrow);
  const RPPointerChoice choice = rpUpdateMousePointer(*instance_, 35, 40);
  EXPECT_EQ(choice.kind, RPPointerChoice::Kind::Hyperlink);
  EXPECT_EQ(platform::GetCursor(), SystemCursor::Hand);
}

TEST_F(Pointer, ACursorFileShowsItsImageOrLeavesTheClassCursor) {
  const std::optional<runtime::TempDirectory> dir = runtime::TempDirectory::Create();
  ASSERT_TRUE(dir);
  ASSERT_TRUE(runtime::WriteFileAtomically(dir->Path() + "/pen.cur", testing::CursorFileBytes(1, 0)));
  // Copies the path one byte per UTF-16 unit, which is correct for ASCII paths only.
  const std::u16string path(dir->Path().begin(), dir->Path().end());
  const struct {
    std::u16string pointer;
    std::u16string libraries;
    RPPointerChoice::Kind kind;
    bool shown;
  } cases[] = {
      {path + u"/pen.cur", u"", RPPointerChoice::Kind::File, true},
      {u"pen.cur", u"", RPPointerChoice::Kind::ClassCursor, false},  // not where the program runs
      {u"pen.cur", u"/nowhere;" + path, RPPointerChoice::Kind::File, true},
      {path + u"/missing.cur", path, RPPointerChoice::Kind::ClassCursor, false},
  };
  instance_->state.Set(State::PointerTracking);
  for (const auto& c : cases) {
    // Drops the cursors kept from the previous case, so that each case has to find its file
    // through its own name and library list.
    rpLayoutState(*instance_).fileCursors.clear();
    instance_->libraryList = c.libraries;
    ASSERT_FALSE(instance_->presentation->ModifyRequest(u"t.pointer='" + c.pointer + u"'").has_value());
    platform::SetCursor(SystemCursor::Arrow);
    EXPECT_EQ(rpUpdateMousePointer(*instance_, 35, 40).kind, c.kind);
    const std::shared_ptr<const platform::CursorImage> shown = platform::GetCursorImage();
    ASSERT_EQ(shown != nullptr, c.shown);
    if (shown) {
      // The hot spot is the pair given to CursorFileBytes. While an image is shown the system
      // cursor reads None, so the two are never both set.
      EXPECT_EQ(shown->hotSpot, (platform::Point{1, 0}));
      EXPECT_EQ(platform::GetCursor(), SystemCursor::None);
    } else {
      EXPECT_EQ(platform::GetCursor(), SystemCursor::Arrow);
    }
  }
  // The platform's cursor outlives this fixture; the arrow is put back for whatever runs next in
  // the process.
  platform::SetCursor(SystemCursor::Arrow);
}

TEST_F(Pointer, WithoutTrackingNoHitTestIsMade) {
  text_->flags.Set(ObjectFlag::Resizeable);
  // The same point on the same resizeable text gives LeftEdge in the first test; only
  // PointerTracking is not set here.
  const RPPointerChoice choice = rpUpdateMousePointer(*instance_, 9, 40);
  EXPECT_EQ(choice.kind, RPPointerChoice::Kind::ClassCursor);
  EXPECT_EQ(rpPointerMode(*instance_), PointerMode::None);
  EXPECT_EQ(rpPointerObject(*instance_), nullptr);
}

// PointerTracking is not set here either: the row edge is found with rowResize alone. The row
// covers y 101 to 121, so 101 + 18 is two pixels above its lower edge, and x 200 is clear of the
// column.
TEST_F(Pointer, RowEdgesOfFixedRowsGiveTheRowResizeCursor) {
  ASSERT_GE(rpAppendNewRow(*instance_->table, 0), 0);
  instance_->rowResize = 1;
  // The detail area starts below the header and its separator, at 101.
  EXPECT_EQ(rpUpdateMousePointer(*instance_, 200, 101 + 18).cursor, SystemCursor::SizeNS);
  EXPECT_EQ(rpPointerMode(*instance_), PointerMode::RowResize);
}

TEST_F(Pointer, EditFlagsFollowProtectAndQuerySort) {
  for (int i = 0; i < 3; ++i) ASSERT_GE(rpAppendNewRow(*instance_->table, 0), 0);
  const std::uint32_t word = column_->KindPart<RPColumnPart>().editStyle;
  EXPECT_EQ(rpColumnEditFlags(*instance_, nullptr), 0u);
  // evaluationRow counts from 0 while getrow() counts from 1, so 1 below is the row that the
  // protect expression names.
  instance_->evaluationRow = 0;
  EXPECT_EQ(rpColumnEditFlags(*instance_, column_), word);
  EXPECT_FALSE(rpColumnIsReadOnly(*instance_, *column_));
  instance_->evaluationRow = 1;  // protected in the second row
  EXPECT_EQ(rpColumnEditFlags(*instance_, column_), kEditProtected);
  EXPECT_TRUE(rpColumnIsReadOnly(*instance_, *column_));
  // evaluationRow still points at the protected row, yet the query sort result replaces the
  // protect flag, because the current row is now 0.
  instance_->state2.Set(State2::QuerySort);
  instance_->table->currentRow = 0;
  EXPECT_EQ(rpColumnEditFlags(*instance_, column_), kEditQuerySortRow);
  EXPECT_TRUE(rpColumnIsReadOnly(*instance_, *column_));

  instance_->state.Set(State::QueryMode);
  instance_->table->currentColumn = 1;
  EXPECT_EQ(rpColumnEditFlagsAt(*instance_, 0, 1, *column_), kEditQuerySortRow);
  // The same column record is passed with another column number, so the different result comes
  // from comparing that number with currentColumn. In row 1, below, protect decides again.
  EXPECT_EQ(rpColumnEditFlagsAt(*instance_, 0, 2, *column_), kEditQuerySortOther);
  EXPECT_EQ(rpColumnEditFlagsAt(*instance_, 1, 1, *column_), kEditProtected);
}

TEST_F(Pointer, EditableCellsAreFoundUnderThePoint) {
  for (int i = 0; i < 3; ++i) ASSERT_GE(rpAppendNewRow(*instance_->table, 0), 0);
  instance_->view.detailAreaHeight = 80;
  rpComputeVisibleRows(*instance_);
  std::int32_t row = -1, tab = -1;
  EXPECT_FALSE(rpEditCellAtPoint(*instance_, 20, 101 + 5, row, tab));  // not in the tab order yet
  // Fills the tab order, without which the lookup above failed on the very same point. The visible
  // rows are computed again afterwards.
  instance_->presentation->Rebuild();
  ASSERT_FALSE(instance_->table->tabOrder.empty());
  rpComputeVisibleRows(*instance_);
  // The detail area starts at 101; column a spans x 10 to 60 and y 2 to 18 of each row.
  ASSERT_TRUE(rpEditCellAtPoint(*instance_, 20, 101 + 5, row, tab));
  EXPECT_EQ(row, 0);
  EXPECT_EQ(tab, 0);
  EXPECT_FALSE(rpEditCellAtPoint(*instance_, 200, 101 + 5, row, tab));  // no item there
  EXPECT_FALSE(rpEditCellAtPoint(*instance_, 20, 121 + 5, row, tab));   // protected in the second row
  // Entry 0 of the tab order is column a, so this makes the protected cell the current one.
  instance_->table->currentRow = 1;
  instance_->table->currentEntry = 0;
  EXPECT_TRUE(rpEditCellAtPoint(*instance_, 20, 121 + 5, row, tab));  // unless it is the current cell
  EXPECT_EQ(row, 1);

  const RPRowColHit hit = rpHitTestRowCol(*instance_, 20, 141 + 5, false);
  // The row of this hit counts from 1, with 0 for no row: y 146 lies in the third row, 141 to 161.
  // rpEditCellAtPoint counts its rows from 0 instead.
  EXPECT_EQ(hit.row, 3);
  EXPECT_EQ(hit.object, column_);
  EXPECT_EQ(rpHitTestRowCol(*instance_, 301, 141 + 5, false).row, 0);  // right of the client area
}

TEST_F(Pointer, ItemTextsForDisplayAndTheEditor) {
  for (int i = 0; i < 2; ++i) ASSERT_GE(rpAppendNewRow(*instance_->table, 0), 0);
  // Rows count from 0 and columns from 1. Row 1 gets no value, so its item stays null for the
  // checks below.
  instance_->table->primary->StoreItemAt(0, 1, RPItemValue{TextRef(u"hello")});
  EXPECT_EQ(rpGetGobItemText(*instance_, 0, *column_), u"hello");
  EXPECT_EQ(rpGetGobItemText(*instance_, 1, *column_), u"");  // null
  EXPECT_EQ(rpGetGobItemText(*instance_, 7, *column_), u"");  // no such row
  EXPECT_EQ(rpItemEditText(*instance_, 0, 1), u"hello");
  // A column number that does not exist gives an empty text, as a missing row does.
  EXPECT_EQ(rpItemEditText(*instance_, 0, 9), u"");

  instance_->presentation->Rebuild();
  EXPECT_FALSE(rpCurrentItemEditText(*instance_).has_value());  // no current column yet
  instance_->table->currentEntry = 0;
  instance_->table->currentRow = 0;
  EXPECT_EQ(rpCurrentItemEditText(*instance_), u"hello");
  // A null item shows the code table's text for "null!".
  auto codes = std::make_shared<RPCodeTable>();
  // The displayed text comes first and the data value second.
  codes->entries.push_back({u"(none)", u"null!", true});
  instance_->table->columns[1].codeTable = codes;
  // Moves to the row whose item is null; the entry is still column a.
  instance_->table->currentRow = 1;
  EXPECT_EQ(rpCurrentItemEditText(*instance_), u"(none)");
}

}  // namespace
}  // namespace rp
