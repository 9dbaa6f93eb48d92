// The placement of the in-place editor: over the current cell, its drop-down companions, the cell focus frame.

#include "engine/control/edit_service.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/control/child_controls.h"
#include "engine/control/edit_column.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/pointer.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/focus_frame.h"
#include "engine/paint/paint_service.h"
#include "platform/controls/control_font.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/mask_edit_control.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

namespace eo = edit_options;
using platform::Hwnd;
using namespace edit_column;

}  // namespace

// Sums real row heights, because the child's rows can differ. With 5 lines allowed, 3 rows of 20
// pixels, a header of 24 and no footer, the height is 2 + 60 + 24 = 86.
int RPEditService::DropDownChildHeight(const RPColumnPart& part, const RPEditRecord& record, int lineHeight) {
  RPInstance* child = record.dropDownChild.get();
  const int lines = part.styleRecord.ddrp ? part.styleRecord.ddrp->lines : 0;
  const std::int32_t rows =
      child != nullptr && child->table && child->table->primary ? child->table->primary->RowCount() : 0;
  // Without a child or a line count the height is a fixed eight lines: 137 pixels for a line
  // height of 16.
  if (lines < 1 || child == nullptr) return 8 * lineHeight + 9;
  // The child's first rows (at least one, at most `lines`), its first header and its footer, and a frame.
  const std::int32_t shown = std::max<std::int32_t>(1, std::min<std::int32_t>(lines, rows));
  std::int64_t height = 2;
  for (std::int32_t row = 0; row < shown; ++row) {
    // A child without rows still shows one line, measured from its detail band, since there is no
    // row to ask for a height.
    height += row < rows ? rpDetailRowHeight(*child, row)
                         : (child->detail ? rpUnitsToPixelsY(*child, child->detail->height) : lineHeight);
  }
  if (child->footer) height += rpUnitsToPixelsY(*child, child->footer->height);
  if (!child->headers.empty() && child->headers.front())
    height += rpUnitsToPixelsY(*child, child->headers.front()->height);
  // The sum is kept in 64 bits and limited only at the end, so many tall rows cannot overflow it.
  return static_cast<int>(std::clamp<std::int64_t>(height, 1, 32767));
}

// Brings the editor into line with the current cell and may be called at each paint. It finds the
// cell, hides the editor if there is none to show, switches to the column's editor window, then
// moves and shows it. An unchanged cell ends early, which spares the editor needless moves.
void RPEditService::PlaceEditControl(RPPaintContext& context) {
  RPInstance& instance = Instance();
  RPObjectRecord* object = CurrentColumn();
  RPColumnPart* part = PartOf(object);
  if (part == nullptr || !instance.window || !instance.table) return;
  platform::Rect cell{-1, -1, -1, -1};
  // Edited text keeps the editor in place even without the focus. The cell is computed last, only
  // when the state allows an editor.
  const bool shown = (instance.state.Has(State::Focus) || instance.state.Has(State::EditTextModified)) &&
                     !instance.state.Has(State::PrintPreview) && !instance.state.Has(State::ReadOnly) &&
                     rpGetEditCellRect(instance, cell, instance.table->currentRow,
                                       static_cast<std::int16_t>(instance.table->currentEntry), true);
  // While the mouse is captured the editor is neither moved nor hidden.
  if (instance.state.Has(State::MouseCaptured)) return;
  // rpGetEditCellRect can fail after it has written to the rectangle, so the "no cell" value is
  // restored.
  if (!shown) cell = {-1, -1, -1, -1};
  platform::Rect clipped = cell;
  if (shown) {
    // The editor stays inside the detail band's window rectangle.
    platform::Rect band = platform::GetClientRect(instance.window);
    if (instance.detail && instance.detail->bottom > instance.detail->top) {
      band = band.Intersect({instance.detail->left, instance.detail->top, std::max(instance.detail->right, band.right),
                             instance.detail->bottom});
    }
    // The clipped rectangle only decides whether something of the cell is visible; the placement
    // below works with the whole cell.
    clipped = cell.Intersect(band);
  }
  if (!shown || clipped.IsEmpty()) {
    // An editor whose calendar is open is busy: it stays.
    const Hwnd editor = instance.edit.currentEditor;
    // Both the flag and the window must say hidden; if they disagree, the editor is hidden again.
    const bool hidden = instance.state.Has(State::EditorHidden) && !platform::IsWindowVisible(editor);
    if (!hidden && !platform::IsWindow(platform::MaskEditCalendar(editor))) {
      HideCurrent();
    }
    return;
  }
  // Query mode has an editor of its own, so none of the column's record handling below applies to
  // it.
  if (QueryModeEditor()) {
    PlaceQueryModeEditor(cell);
    return;
  }
  const std::uint32_t style = eo::Style(CurrentFlags());
  // These styles have no editor window; CellFocusFrame marks them instead.
  if (style == eo::kCheckBox || style == eo::kRadioButtons) return;
  // A column whose editor record is not made yet (no edit control was created for it) has nothing to place.
  if (part->editRecord < 0 || static_cast<std::size_t>(part->editRecord) >= instance.editRecords.size()) return;
  RPEditRecord& record = instance.editRecords[static_cast<std::size_t>(part->editRecord)];
  EnsureEditorWindow(*object, record, part->editRecord);
  // Another column became current. The old editor is hidden while it is still the current one;
  // once the fields are overwritten, its window could no longer be reached through them.
  if (instance.edit.currentEditor != record.editor) {
    HideCurrent();
    instance.edit.currentRecord = part->editRecord;
    instance.edit.currentEditor = record.editor;
    SetTextLimit(part->limit);
  }
  const Hwnd editor = instance.edit.currentEditor;
  if (!platform::IsWindow(editor)) return;
  int h = 0;
  const std::shared_ptr<const platform::Font> font = ColumnFont(*object, h);
  const bool dropDown = style == eo::kDdlb || style == eo::kDdrp;
  RPPaintService* paint = owner_.PaintService();
  // Same rectangle and still shown, so moving, fonts and focus are all skipped.
  if (cell == instance.edit.cachedCell && !instance.state.Has(State::EditorHidden)) {
    // The same place: a drop-down only follows with its list.
    if (dropDown && paint != nullptr) paint->PlaceCurrentDropDown(h + 2);
    return;
  }
  // The place the editor leaves must be repainted by the control. A left of -1 means it had none.
  if (instance.edit.cachedCell.left != -1) platform::InvalidateRect(instance.window, &instance.edit.cachedCell, false);
  instance.edit.cachedCell = cell;
  platform::Rect placed = cell;
  // The editor is at least one text line high: a cell 12 pixels high with a 16 pixel font gets an
  // editor of 16.
  placed.bottom = std::max(placed.bottom, placed.top + h);
  if (dropDown && paint != nullptr && platform::IsWindow(record.companion)) {
    // Called for its side effect: it closes a list left open from the previous cell.
    if (style == eo::kDdlb) GetListCount();
    PlaceCompanion(*part, record, cell, *font, h);
    // Placing the companion sends messages, which may destroy the control or the editor.
    if (!IsLiveInstance(&instance) || !platform::IsWindow(editor)) return;
    // The text takes the cell less the button, one pixel inside on each side.
    platform::Rect text = cell;
    // 0 means the text rectangle was found; with any other answer the editor keeps the whole cell
    // and covers the button's place. A text part of {10, 10, 90, 30} gives an editor of {11, 11,
    // 89, 29}.
    if (paint->GetDropDownTextRect(instance.table->currentRow + part->rowInDetail, part->column, text, h + 2) == 0) {
      placed = text.Inflate(-1, -1);
    }
  }
  SetEditRedraw(true);
  // The ink editor fills its container, which takes the place.
  const Hwnd moved = record.ink && platform::IsWindow(record.companion) ? record.companion : editor;
  // Width and height never fall below 1 and 2, even when the inset above has used up a tiny cell.
  platform::MoveWindow(moved, placed.left, placed.top, std::max(placed.Width(), 1), std::max(placed.Height(), 2), true);
  // The editor lies inside the container, so its position is relative to it and starts at 0, 0.
  if (moved != editor)
    platform::MoveWindow(editor, 0, 0, std::max(placed.Width(), 1), std::max(placed.Height(), 2), true);
  platform::SendMessage(editor, platform::WM_SETFONT, reinterpret_cast<platform::WParam>(font.get()), 1);
  platform::SendMessage(editor, platform::EM_SETMARGINS, platform::EC_LEFTMARGIN | platform::EC_RIGHTMARGIN, 0);
  if (context.externalTarget) platform::UpdateWindow(editor);
  // If the control's own window is not visible, EditorHidden stays set and a later placement shows
  // the editor.
  if (instance.state.Has(State::EditorHidden) && platform::IsWindowVisible(instance.window)) {
    if (moved != editor) platform::ShowWindow(moved, platform::SW_SHOW);
    platform::ShowWindow(editor, platform::SW_SHOW);
    if (dropDown && eo::ShowsList(record.flags) && paint != nullptr) {
      paint->ShowDropDown(record.companion, editor, true);
      if (!IsLiveInstance(&instance)) return;
    }
    // The flag is cleared before the focus moves, because SetFocus runs message handlers that may
    // look at it. Nothing of the instance is used after SetFocus.
    instance.state.Clear(State::EditorHidden);
    if (instance.state.Has(State::Focus)) platform::SetFocus(editor);
  }
}

// Hides the companion, the sort row's list and the editor. EditorHidden and the cached cell are
// left as they are, so callers that rely on them must update them.
void RPEditService::HideEditControl() {
  RPInstance& instance = Instance();
  if (IsWindowless(instance)) return;
  const RPEditRecord* record = CurrentRecord();
  if (record != nullptr && record->companion) platform::ShowWindow(record->companion, platform::SW_HIDE);
  const Hwnd editor = instance.edit.currentEditor;
  // The sort row's list goes with its text.
  if (editor && editor == instance.edit.querySortText && platform::IsWindow(instance.edit.querySortList)) {
    platform::ShowWindow(instance.edit.querySortList, platform::SW_HIDE);
  }
  if (!platform::IsWindow(editor)) return;
  platform::ShowWindow(editor, platform::SW_HIDE);
  const platform::Rect rect = platform::GetClientRect(editor);
  // The hidden editor is parked just outside the client area with its size kept: 80 by 20 goes to
  // -80, -20.
  platform::MoveWindow(editor, -rect.Width(), -rect.Height(), rect.Width(), rect.Height(), false);
}

// Falls back to the default control font if the column has none or there is no paint service. The
// height is at least 1. The caller must hold the returned pointer for as long as it uses the font.
std::shared_ptr<const platform::Font> RPEditService::ColumnFont(RPObjectRecord& column, int& height) {
  RPColumnPart* part = PartOf(&column);
  platform::FontDescription description;
  std::shared_ptr<const platform::Font> font = platform::DefaultControlFont();
  RPPaintService* paint = owner_.PaintService();
  if (part != nullptr && part->font && paint != nullptr) {
    const auto measure = platform::DeviceContext::CreateMeasure(platform::kScreenDpi);
    paint->DescribeFont(*part->font, description, *measure);
    font = platform::Font::Create(description);
  }
  height = std::max(font->Metrics().height, 1);
  return font;
}

// Computes where the focus frame of a cell lies, for drawing as well as for invalidating, so both
// hit the same pixels. `column` is an index in the tab order. False means there is no frame.
bool RPEditService::CellFocusFrame(std::int32_t row, std::int16_t column, platform::Rect& rect) {
  RPInstance& instance = Instance();
  RPObjectRecord* object = TabStopColumn(instance, column);
  if (object == nullptr) return false;
  RPColumnPart* part = PartOf(object);
  const std::uint32_t flags =
      instance.state.Has(State::QueryMode) ? rpColumnEditFlags(instance, object) : EffectiveFlags(instance, *part);
  const std::uint32_t style = eo::Style(flags);
  RPPaintService* paint = owner_.PaintService();
  // The paint service wants the object's own row: row 10 with an offset of 2 is row 12.
  // rpGetEditCellRect adds that offset itself and so gets the plain row.
  const std::int32_t itemRow = row + part->rowInDetail;
  if (style == eo::kCheckBox || style == eo::kRadioButtons) {
    // The frame stands around the label's text.
    platform::Rect text;
    const int placed = paint == nullptr         ? 0
                       : style == eo::kCheckBox ? paint->GetCheckBoxTextRect(itemRow, part->column, text)
                                                : paint->GetRadioButtonRect(itemRow, part->column, text);
    if (placed == 1) {
      // The right side gets one pixel more than the others: {20, 5, 80, 21} becomes {19, 4, 82,
      // 22}.
      rect = {text.left - 1, text.top - 1, text.right + 2, text.bottom + 1};
      return true;
    }
    // A check box without a label shows the frame around its box.
    if (style != eo::kCheckBox || paint == nullptr || paint->GetCheckBoxRect(itemRow, part->column, text) != 1) {
      return false;
    }
    // One pixel clear of the box, and no further out than the frame of a plain cell.
    platform::Rect cell;
    // A box {10, 10, 23, 23} in a cell {10, 8, 100, 28} first gives {8, 8, 25, 25}; the cell's
    // limit then moves the left edge to 9.
    rect = text.Inflate(2, 2);
    if (rpGetEditCellRect(instance, cell, row, column, true)) rect = rect.Intersect(cell.Inflate(1, 1));
    return true;
  }
  platform::Rect cell;
  if (!rpGetEditCellRect(instance, cell, row, column, true)) return false;
  if ((style == eo::kDdlb || style == eo::kDdrp) && paint != nullptr) {
    // The frame lines the text part, which the editor fills less one pixel on each side.
    int height = 0;
    ColumnFont(*object, height);
    platform::Rect text = cell;
    if (paint->GetDropDownTextRect(itemRow, part->column, text, height + 2) == 0) {
      rect = text;
      return true;
    }
  }
  int height = 0;
  ColumnFont(*object, height);
  // Uses the same minimum height as PlaceEditControl, so the frame lies one pixel outside the
  // editor rather than beneath it.
  cell.bottom = std::max(cell.bottom, cell.top + height);
  rect = cell.Inflate(1, 1);
  return true;
}

// Invalidates only the four edges, one pixel thick, so the cell's content is not redrawn. For {10,
// 10, 90, 30} the bottom strip is {10, 29, 90, 30}.
void RPEditService::InvalidateCellFrame(std::int32_t row, std::int16_t column) {
  RPInstance& instance = Instance();
  platform::Rect rect;
  if (!instance.window || !CellFocusFrame(row, column, rect)) return;
  const platform::Rect strips[] = {{rect.left, rect.top, rect.right, rect.top + 1},
                                   {rect.left, rect.bottom - 1, rect.right, rect.bottom},
                                   {rect.left, rect.top, rect.left + 1, rect.bottom},
                                   {rect.right - 1, rect.top, rect.right, rect.bottom}};
  for (const platform::Rect& strip : strips) platform::InvalidateRect(instance.window, &strip, true);
}

// Asks the pane rather than CellFocusFrame directly, so its conditions on focus and printing
// apply.
void RPEditService::DrawCurrentCellFocus(platform::DeviceContext& dc) {
  platform::Rect rect;
  if (owner_.GetCurrentCellFocusRect(rect) == 1) rpDrawFocusRect(Instance(), dc, rect);
}

// Works out the height only; the paint service chooses the position. It sends messages, so callers
// check afterwards that the control still lives.
void RPEditService::PlaceCompanion(const RPColumnPart& part, const RPEditRecord& record, const platform::Rect& cell,
                                   const platform::Font& font, int lineHeight) {
  RPPaintService* paint = owner_.PaintService();
  if (paint == nullptr || !platform::IsWindow(record.companion)) return;
  int height = 0;
  if (eo::Style(record.flags) == eo::kDdlb) {
    // One line per entry, up to eight, in the column's font.
    const auto entries = static_cast<int>(platform::SendMessage(record.companion, kListCount));
    platform::SendMessage(record.companion, platform::WM_SETFONT, reinterpret_cast<platform::WParam>(&font), 0);
    // With a line height of 16, three entries give 17 * 3 + 1 = 52 pixels, and an empty list still
    // gets one line, 18.
    height = (lineHeight + 1) * std::clamp(entries, 1, 8) + 1;
  } else {
    height = DropDownChildHeight(part, record, lineHeight);
  }
  paint->PlaceDropDownWindow(part.column, cell, height, lineHeight + 2);
}

// Finds the part of a cell in which an editor can stand. `column` is an index in the tab order,
// not a column number. On false the rectangle may already have been changed and must be ignored.
bool rpGetEditCellRect(RPInstance& instance, platform::Rect& rect, std::int32_t row, std::int16_t column,
                       bool onScreen) {
  if (!instance.table || instance.table->primary == nullptr) return false;
  RPTableRecord& table = *instance.table;
  const std::int32_t rows = rpRowOwner(table).primary->RowCount();
  if (rows == 0 || column < 0 || static_cast<std::size_t>(column) >= table.tabOrder.size()) return false;
  if (onScreen && (row < table.firstRowOnScreen || row > table.lastRowOnScreen)) return false;
  if (row < 0 || row >= rows) return false;
  RPObjectRecord* object = table.tabOrder[static_cast<std::size_t>(column)];
  RPColumnPart* part = PartOf(object);
  if (part == nullptr) return false;
  const std::int32_t objectRow = row + part->rowInDetail;
  // An object further down in a detail of several rows may lie past the data: row 9 of 10 with an
  // offset of 1 is refused.
  if (objectRow >= rows) return false;
  // Visibility is evaluated for the object's own row, so a column can be editable in one row and
  // not in the next.
  if (Evaluated(instance, object->visible, objectRow, 1) == 0) return false;
  // The editor works in the pane that has the focus of a horizontally split control.
  const std::int32_t split = instance.view.splitX;
  const int pane = split != 0 && instance.state.Has(State::SecondPane) ? 1 : 0;
  if (!rpGetItemRect(instance, rect, row, object, pane)) return false;
  // A cell without height gets two pixels, otherwise the editor would have no area.
  if (rect.bottom == rect.top) rect.bottom = rect.top + 2;
  if (split != 0 && pane == 1) {
    if (instance.window) rect.right = std::min(rect.right, platform::GetClientRect(instance.window).right);
    const std::int32_t paneLeft = split + platform::GetSystemMetrics(platform::SM_CXFRAME) * 5 / 4;
    // A cell scrolled partly under the split starts right of the divider. With a split at 200 and
    // a frame width of 4, its left edge becomes 205.
    if (rect.left < split) rect.left = paneLeft;
  } else if (split != 0) {
    rect.right = std::min(rect.right, split);
  }
  // Nothing remains when the cell lies wholly on the other side of the split.
  if (rect.right <= rect.left) return false;
  // The foreground band's visible objects cut the cell.
  if (instance.foreground) {
    for (const auto& cover : instance.foreground->objects) {
      if (Evaluated(instance, cover->visible, objectRow, 1) == 0) continue;
      platform::Rect over;
      if (cover->flags.Has(ObjectFlag::SizeToDisplay)) {
        over =
            instance.window ? platform::GetClientRect(instance.window) : platform::Rect{-32767, -32767, 32767, 32767};
        // Widened to contain the cell, such an object covers it from edge to edge, so while
        // visible it leaves no place for an editor.
        over = {std::min(over.left, rect.left), std::min(over.top, rect.top), std::max(over.right, rect.right),
                std::max(over.bottom, rect.bottom)};
      } else if (!rpGetItemRect(instance, over, row, cover.get(), 0)) {
        continue;
      }
      if (over.right < rect.left || over.left > rect.right || over.bottom < rect.top || over.top > rect.bottom)
        continue;
      // Cuts are horizontal only and add up from object to object. For a cell from 100 to 200, a
      // cover from 150 to 260 leaves 100 to 150, one from 50 to 130 leaves 130 to 200, and one
      // from 50 to 250 leaves nothing. A cover in the middle leaves just the part to its left.
      if (over.left > rect.left && over.left < rect.right) {
        rect.right = over.left;
      } else if (over.right > rect.left && over.right < rect.right) {
        rect.left = over.right;
      } else {
        rect.right = rect.left;
      }
      if (rect.right == rect.left) return false;
    }
  }
  return true;
}

}  // namespace rp
