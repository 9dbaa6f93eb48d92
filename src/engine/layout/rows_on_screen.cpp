/*
 * Works out which Primary rows are on screen and answers questions about them: the rectangles of
 * rows and items, the row and item under a point, and the text an item shows or edits.
 * rpComputeVisibleRows turns the scroll position, or the current page when previewing or printing,
 * into a row range that rpSetRowsOnScreen stores in the table record. The rectangle and hit-test
 * functions read that range, so it has to be up to date before they are called. Item text comes
 * from the criteria in query mode, otherwise from the buffer.
 */
#include "engine/layout/rows_on_screen.h"
#include "engine/layout/page_table.h"

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/label_settings.h"
#include "engine/core/label_sheet.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/core/units.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_text.h"
#include "engine/data/query_criteria.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/paginator.h"

namespace rp {

namespace {

bool IsNestedChild(const RPInstance& instance) {
  return instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink != nullptr;
}

// The visible height of the detail area: as the view set it, else what the headers and the footer leave.
std::int64_t DetailAreaHeight(const RPInstance& instance) {
  if (instance.view.detailAreaHeight > 0) return instance.view.detailAreaHeight;
  const std::int64_t rest = std::int64_t{instance.view.clientHeight} - rpSumHeaderHeights(instance) -
                            rpBandHeightPixels(instance, instance.footer.get());
  return std::max<std::int64_t>(rest, 0);
}

// The first row of the last line whose detail row ends within `bottom` (the first line always counts), walking the
// lines from `first` and measuring them on the way: lines of auto-sized rows and rows under a collapsed tree node
// are not as high as designed, so the design heights say nothing about where the screen ends. A run of rows
// already measured empty is passed in one step.
std::int32_t LastRowOnScreen(RPRowGeometry& rows, std::int32_t first, std::int64_t bottom) {
  const std::int32_t count = rows.RowCount(), across = rows.RowsAcross();
  std::int32_t last = first;
  for (std::int32_t row = first; row < count;) {
    const RPRowSpan span = rows.Span(row);
    // Trailers are left out of the test, so a line whose detail row fits counts even if its
    // trailers do not. The second condition stops at lines of no height that start exactly at
    // `bottom`. With lines of 20 pixels from 0 and a bottom of 50, row 1 ends at 40 and row 2 at
    // 60, so the result is 1.
    if (row > first && (span.DetailBottom() > bottom || span.top >= bottom)) break;
    last = row;
    std::int32_t next = row + across;
    // RowAt looks up the line that holds this position, beyond the empty ones; the max keeps the
    // walk moving forward when it returns a row no later than this one.
    if (span.Bottom() == span.top) next = std::max(next, rows.RowAt(span.top));
    row = next;
  }
  return last;
}

}  // namespace

std::int32_t rpRowFromY(RPInstance& instance, std::int64_t y) {
  return rpRowGeometry(instance).RowAt(y);
}

// Gives the first row of the next line that starts below y, or the row count when there is none. A
// line starting exactly at y does not count: with lines of 20 pixels, y 20 finds row 1, whose top
// is 20, and the result is row 2.
std::int32_t rpRowAfterY(RPInstance& instance, std::int64_t y) {
  RPRowGeometry& rows = rpRowGeometry(instance);
  y = std::max<std::int64_t>(y, 0);
  const std::int32_t row = rows.RowAt(y);
  if (row < 0) return rows.RowCount();
  if (rows.Span(row).top > y) return row;
  return std::min(row + rows.RowsAcross(), rows.RowCount());
}

void rpComputeVisibleRows(RPInstance& instance) {
  if (instance.table == nullptr) return;
  RPTableRecord& table = *instance.table;
  if (IsNestedChild(instance)) return;
  const std::int32_t oldFirst = table.firstRowOnScreen, oldLast = table.lastRowOnScreen;
  RPRowGeometry& rows = rpRowGeometry(instance);
  const std::int32_t count = rows.RowCount();
  if (count == 0) {
    table.firstRowOnScreen = table.lastRowOnScreen = -1;
  } else if (instance.state.Has(State::PrintPreview) || instance.state.Has(State::Printing)) {
    // A preview or print run without a current page entry keeps its earlier range, or starts at
    // row 0 with both scroll positions cleared if it had none.
    if (table.firstRowOnScreen < 0) {
      table.firstRowOnScreen = table.lastRowOnScreen = 0;
      instance.view.vScrollPos = 0;
      instance.view.previewScrollY = 0;
    }
    // The page table places the rows of the page shown or printed.
    if (const RPPageEntry* page = instance.pages != nullptr ? instance.pages->Current() : nullptr) {
      // The page's rows are held within the buffer's present count, and the last row cannot fall
      // before the first, so the range stays valid if the page entry reaches past the buffer.
      table.firstRowOnScreen = std::clamp(page->firstRowArgument, 0, count - 1);
      table.lastRowOnScreen = std::clamp(page->lastRow, table.firstRowOnScreen, count - 1);
      instance.view.vScrollPos = static_cast<std::int32_t>(
          std::clamp<std::int64_t>(instance.pages->PartTop(*page, instance.pages->currentPart), 0, INT32_MAX));
    }
  } else {
    const std::int64_t top = instance.view.vScrollPos;
    const std::int64_t bottom = top + DetailAreaHeight(instance);
    const std::int32_t across = rows.RowsAcross();
    const std::int32_t first = rows.RowAt(top);
    // A line only partly visible at the bottom is not on screen, unless it is the first.
    const std::int32_t last = LastRowOnScreen(rows, first, bottom);
    table.firstRowOnScreen = first;
    // `last` is the first row of its line, so the other rows across are added. With 3 across, 8
    // rows and a last line starting at row 6, min(6 + 2, 7) gives 7.
    table.lastRowOnScreen = std::min(last + across - 1, count - 1);
  }
  // The earlier range is put back first because rpSetRowsOnScreen returns at once when the range
  // is unchanged. Compared with the values just written, the new range would look unchanged and
  // the page aggregates would keep the old rows.
  const std::int32_t first = table.firstRowOnScreen, last = table.lastRowOnScreen;
  table.firstRowOnScreen = oldFirst;
  table.lastRowOnScreen = oldLast;
  rpSetRowsOnScreen(instance, first, last);
}

void rpSetRowsOnScreen(RPInstance& instance, std::int32_t first, std::int32_t last) {
  if (instance.table == nullptr) return;
  RPTableRecord& table = *instance.table;
  if (table.firstRowOnScreen == first && table.lastRowOnScreen == last) return;
  table.firstRowOnScreen = first;
  table.lastRowOnScreen = last;
  if (instance.pageAggregates != nullptr) rpInstanceAggregates(instance).SetPageRows(first, last);
}

bool rpRowIsShown(const RPInstance& instance, std::int32_t row) {
  if (instance.table == nullptr || row < 0) return false;
  const RPTableRecord& table = *instance.table;
  if (table.firstRowOnScreen < 0) return false;
  const std::int32_t across = std::max(instance.layout != nullptr ? instance.layout->rows.RowsAcross() : 1, 1);
  const std::int32_t lineStart = row / across * across;
  // Whole lines are compared, and the line after the last counts as shown, since LastRowOnScreen
  // leaves out a line only partly visible at the bottom. With 3 across and rows 3 to 8 on screen,
  // row 10 belongs to the line at 9 and passes, while row 12 does not.
  return lineStart >= table.firstRowOnScreen / across * across && lineStart <= table.lastRowOnScreen + 1;
}

bool rpGetRowRect(RPInstance& instance, platform::Rect& rect, std::int32_t row) {
  RPRowGeometry& rows = rpRowGeometry(instance);
  if (row < 0 || row >= rows.RowCount() || !rpRowIsShown(instance, row)) return false;
  const std::int64_t top = rpSectionWindowTop(instance, instance.detail.get(), row);
  RPPagedRow placed;
  const std::int64_t height = rpPagedRow(instance, row, placed) ? placed.height : rows.Span(row).height;
  rect = {0, rpClampWindowCoordinate(top), instance.view.clientWidth, rpClampWindowCoordinate(top + height)};
  return true;
}

bool rpGetItemRect(RPInstance& instance, platform::Rect& rect, std::int32_t row, RPObjectRecord* object, int pane) {
  if (object == nullptr) return rpGetRowRect(instance, rect, row);
  RPRowGeometry& rows = rpRowGeometry(instance);
  if (row < 0 || row >= rows.RowCount() || !rpRowIsShown(instance, row)) return false;
  if (object->kind != ObjectKind::Column && object->kind != ObjectKind::TableBlob &&
      object->kind != ObjectKind::InkPicture) {
    return false;
  }
  rect = rpObjectWindowRect(instance, *object, row, pane, rpSectionWindowTop(instance, object->band, row));
  return true;
}

// Places a label row by its cell on the sheet; the row geometry supplies only the row count. The
// cell index counts from the first row on screen: when that is row 12, row 15 takes cell 3. The
// bottom is cut at the page height when one is set.
bool rpGetRowBounds(RPInstance& instance, platform::Rect& rect, std::int32_t row) {
  if (instance.label == nullptr || instance.table == nullptr) return false;
  const RPRowGeometry& rows = rpRowGeometry(instance);
  const std::int32_t i = row - instance.table->firstRowOnScreen;
  if (row < 0 || row >= rows.RowCount() || i < 0) return false;
  const RPLabelSettings& label = *instance.label;
  const RPLabelCell cell = rpLabelCellOf(label, i);
  const std::int64_t y = rpUnitsToPixelsY(instance, rpLabelCellTop(label, cell.row));
  const std::int64_t x = rpUnitsToPixelsX(instance, rpLabelCellLeft(label, cell.column));
  const std::int64_t height = rpUnitsToPixelsY(instance, label.height);
  const std::int64_t width = rpUnitsToPixelsX(instance, label.width);
  const std::int64_t top = rpBandYToWindow(instance, instance.detail.get(), 0, false) + y;
  std::int64_t bottom = top + height;
  if (instance.view.pageHeight > 0) bottom = std::min<std::int64_t>(bottom, instance.view.pageHeight);
  const std::int64_t left = rpObjXToWindow(instance, 0, 0, false) + x;
  rect = {rpClampWindowCoordinate(left), rpClampWindowCoordinate(top), rpClampWindowCoordinate(left + width),
          rpClampWindowCoordinate(bottom)};
  return true;
}

namespace {

bool IsItemKind(ObjectKind kind) {
  return kind == ObjectKind::Column || kind == ObjectKind::TableBlob || kind == ObjectKind::InkPicture;
}

std::int32_t RowOffset(RPObjectRecord& object) {
  return object.kind == ObjectKind::Column && object.part != nullptr ? object.KindPart<RPColumnPart>().rowInDetail : 0;
}

// The row whose detail row holds window y among the rows on screen (one more after the last), or -1.
std::int32_t DetailRowAt(RPInstance& instance, int y) {
  if (instance.table == nullptr || instance.detail == nullptr || instance.table->firstRowOnScreen < 0) return -1;
  // Runs before the window origin is taken below and before HitTestRowCol compares y with the
  // band's edges, so both are read after the bands are laid out.
  rpLayoutBandRects(instance);
  RPRowGeometry& rows = rpRowGeometry(instance);
  const std::int64_t origin = rpBandYToWindow(instance, instance.detail.get(), 0, false);
  const std::int32_t row = rows.RowAt(y - origin);
  if (row < 0 || !rpRowIsShown(instance, row)) return -1;
  const RPRowSpan span = rows.Span(row);
  // RowAt takes a y above the area as 0 and one below it as the last line, and a slot also holds
  // group bands. This test keeps only the detail row itself: with origin 100, detailTop 30 and
  // height 20, y from 130 to 149 passes.
  if (y < origin + span.detailTop || y >= origin + span.DetailBottom()) return -1;
  return row;
}

// The top-most item object of the detail band under the point in `row`.
RPObjectRecord* ItemAt(RPInstance& instance, std::int32_t row, int x, int y) {
  const int pane = instance.view.splitX != 0 && x > instance.view.splitX ? 1 : 0;
  auto& objects = instance.detail->objects;
  // Walked from the back because a later object lies over an earlier one, so the first hit is the
  // top-most.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    if (rpPointInItem(instance, **it, row, x, y, pane)) return it->get();
  }
  return nullptr;
}

}  // namespace

bool rpPointInItem(RPInstance& instance, RPObjectRecord& object, std::int32_t row, int x, int y, int pane) {
  if (!IsItemKind(object.kind) || !rpObjectVisible(instance, object, row + RowOffset(object))) return false;
  platform::Rect rect;
  if (!rpGetItemRect(instance, rect, row, &object, pane)) return false;
  return rect.Contains({x, y});
}

namespace {

RPRowColHit HitTestRowCol(RPInstance& instance, int x, int y, bool withinBand) {
  RPRowColHit hit;
  if (x > instance.view.clientWidth || y > instance.view.clientHeight) return hit;
  const std::int32_t row = DetailRowAt(instance, y);
  if (row < 0) return hit;
  if (withinBand && instance.detail != nullptr && (y < instance.detail->top || y > instance.detail->bottom)) {
    return hit;
  }
  // Rows in the hit are 1-based, and a column on a later row of the detail adds its offset, except
  // in label style: row 4 with an offset of 1 gives 6. With no item under the point the row is
  // still reported.
  hit.row = row + 1;
  hit.object = ItemAt(instance, row, x, y);
  if (hit.object != nullptr && instance.presentationStyle != PresentationStyle::Label)
    hit.row += RowOffset(*hit.object);
  return hit;
}

}  // namespace

RPRowColHit rpHitTestRowCol(RPInstance& instance, int x, int y, bool withinBand) {
  const RPRowColHit hit = HitTestRowCol(instance, x, y, withinBand);
  instance.hitRow = hit.row;
  instance.hitObject = hit.object;
  return hit;
}

// `row` and `tabIndex` are written only on success. The row returned is the one whose detail row
// holds the point, without the column's own offset.
bool rpEditCellAtPoint(RPInstance& instance, int x, int y, std::int32_t& row, std::int32_t& tabIndex) {
  const std::int32_t found = DetailRowAt(instance, y);
  if (found < 0) return false;
  RPObjectRecord* object = ItemAt(instance, found, x, y);
  // A table blob or an ink picture under the point stands for its blob column, which no column object shows and so
  // has no place in the tab order: no cell there, as outside every item.
  if (object == nullptr || object->kind != ObjectKind::Column) return false;
  const RPColumnPart& column = object->KindPart<RPColumnPart>();
  RPTableRecord& table = *instance.table;
  if (column.tabSequence == 32766 || found + column.rowInDetail >= rpRowGeometry(instance).RowCount()) return false;
  const auto at = std::find(table.tabOrder.begin(), table.tabOrder.end(), object);
  if (at == table.tabOrder.end()) return false;
  const auto index = static_cast<std::int32_t>(at - table.tabOrder.begin());
  const bool current = found == table.currentRow && static_cast<std::uint16_t>(index) == table.currentEntry;
  // Query mode edits a protected column's criteria in a window of its own.
  if (column.protect != nullptr && !current && !instance.state.Has(State::QueryMode)) {
    // The protect expression is evaluated for the row the column shows, so the evaluation row is
    // switched for the call and put back before returning. The cell that is already current skips
    // this check.
    const std::int32_t saved = instance.evaluationRow;
    instance.evaluationRow = found + column.rowInDetail;
    const bool protectedNow = rpEvalNumAttr(instance, column.protect.get()) != 0;
    instance.evaluationRow = saved;
    if (protectedNow) return false;
  }
  row = found;
  tabIndex = index;
  return true;
}

namespace {

// The item of a Primary row and its column's definition; nothing out of range.
const RPColumnDef* ReadItem(RPInstance& instance, std::int32_t row, std::int16_t column, RPItemValue& value) {
  if (instance.table == nullptr || instance.table->primary == nullptr || column < 1 ||
      static_cast<std::size_t>(column) >= instance.table->columns.size()) {
    return nullptr;
  }
  if (instance.table->primary->GetItem(row, column, value) != ItemAccess::Done) return nullptr;
  return &instance.table->columns[static_cast<std::size_t>(column)];
}

// In query mode, the criterion that a criteria cell shows (none without criteria); null outside query mode.
const std::u16string* CriterionText(const RPInstance& instance, std::int32_t row, int column) {
  // The static empty string gives the result an address that outlives the call. Callers tell null,
  // which sends them to the buffer, from an empty criterion, which they return as the text.
  static const std::u16string kNone;
  if (!instance.state.Has(State::QueryMode)) return nullptr;
  if (instance.table == nullptr || instance.table->queryCriteria == nullptr) return &kNone;
  return &instance.table->queryCriteria->Text(row, column);
}

}  // namespace

std::u16string rpGetGobItemText(RPInstance& instance, std::int32_t row, RPObjectRecord& column) {
  if (column.kind != ObjectKind::Column || column.part == nullptr) return {};
  RPColumnPart& part = column.KindPart<RPColumnPart>();
  if (const std::u16string* criterion = CriterionText(instance, row, part.column)) return *criterion;
  RPItemValue value;
  const RPColumnDef* def = ReadItem(instance, row, part.column, value);
  if (def == nullptr || IsNullItem(value)) return {};
  // The format is evaluated with this row as the evaluation row, so an expression that depends on
  // the row sees the right one; the earlier row is restored afterwards.
  const std::int32_t saved = instance.evaluationRow;
  instance.evaluationRow = row;
  const auto format = rpEvalFormatAttr(instance, part.format.get(), def->type);
  instance.evaluationRow = saved;
  return rpFormatItemValue(&instance, value, def->type, format.get(), part.HasStyle(EditStyle::EditMask));
}

// Skips the display format that rpGetGobItemText applies and converts the value by its column type
// alone.
std::u16string rpItemEditText(RPInstance& instance, std::int32_t row, std::int16_t column) {
  if (const std::u16string* criterion = CriterionText(instance, row, column)) return *criterion;
  RPItemValue value;
  const RPColumnDef* def = ReadItem(instance, row, column, value);
  return def == nullptr ? std::u16string() : rpItemValueToNeutralText(value, def->type);
}

// Gives no value when there is no current cell, which a caller can tell from an empty text.
// currentEntry indexes the tab order, and the row read is the current row plus the column's
// offset.
std::optional<std::u16string> rpCurrentItemEditText(RPInstance& instance) {
  if (instance.table == nullptr || instance.table->primary == nullptr) return std::nullopt;
  RPTableRecord& table = *instance.table;
  if (table.primary->RowCount() == 0 || table.currentRow < 0 || table.currentEntry >= table.tabOrder.size()) {
    return std::nullopt;
  }
  RPObjectRecord* object = table.tabOrder[table.currentEntry];
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr) return std::nullopt;
  const RPColumnPart& part = object->KindPart<RPColumnPart>();
  const std::int32_t row = table.currentRow + part.rowInDetail;
  const bool dropDownChild = part.HasStyle(EditStyle::Ddrp);
  std::u16string text =
      dropDownChild ? rpItemEditText(instance, row, part.column) : rpGetGobItemText(instance, row, *object);
  RPItemValue value;
  const RPColumnDef* def = ReadItem(instance, row, part.column, value);
  // A null item takes the display text of the first code table entry whose value is `null!`, in
  // place of the text found above; without such an entry that text stays.
  if (def != nullptr && IsNullItem(value) && def->codeTable != nullptr) {
    for (const RPCodeTableEntry& entry : def->codeTable->entries) {
      if (entry.hasValue && entry.value == u"null!") {
        text = entry.display;
        break;
      }
    }
  }
  return text;
}

void RPRecordpane::ComputeVisibleRows() {
  rpComputeVisibleRows(instance_);
}

bool RPRecordpane::RowWindowRect(platform::Rect& rect, std::int32_t row) {
  return rpGetRowRect(instance_, rect, row);
}

bool RPRecordpane::ItemWindowRect(platform::Rect& rect, std::int32_t row, RPObjectRecord& object, int pane) {
  return rpGetItemRect(instance_, rect, row, &object, pane);
}

}  // namespace rp
