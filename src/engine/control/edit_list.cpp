// The editor's drop-down list and calendar: opened, closed, stepped by key and following the typed text.

#include "engine/control/edit_service.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/control/child_controls.h"
#include "engine/control/drop_down_service.h"
#include "engine/control/edit_column.h"
#include "engine/core/host_events.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/paint/paint_service.h"
#include "platform/controls/mask_edit_control.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "recordpane/messages.h"

namespace rp {
namespace {

namespace eo = edit_options;
using platform::Hwnd;
using namespace edit_column;

}  // namespace

// Counting has a side effect: a list the keyboard did not open is hidden first. PlaceEditControl
// calls this for that effect alone and drops the count.
int RPEditService::GetListCount() {
  RPInstance& instance = Instance();
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr || !platform::IsWindow(record->companion)) return 0;
  // A list that the keyboard did not open closes when its cell moves.
  if (!instance.state.Has(State::DropDownOpenedByKey) && !eo::ShowsList(record->flags)) {
    platform::ShowWindow(record->companion, platform::SW_HIDE);
  }
  // The flag is good for one call. The first count after a key opened the list leaves it visible;
  // the next one hides it unless the flag was set again.
  instance.state.Clear(State::DropDownOpenedByKey);
  return static_cast<int>(platform::SendMessage(record->companion, kListCount));
}

// Opens the calendar only when the point hits the button of the current cell's edit mask. The cell
// must be on screen and editable, and the mask must have the calendar option; otherwise nothing
// happens.
void RPEditService::OpenCalendarAtPoint(int x, int y) {
  RPInstance& instance = Instance();
  RPTableRecord* table = instance.table.get();
  RPObjectRecord* object = CurrentColumn();
  RPColumnPart* part = PartOf(object);
  if (table == nullptr || part == nullptr || table->tabOrder.empty() || rpRowOwner(*table).primary == nullptr ||
      rpRowOwner(*table).primary->RowCount() == 0 || instance.state.Has(State::PrintPreview) ||
      instance.state.Has(State::ReadOnly)) {
    return;
  }
  const std::uint32_t flags = EffectiveFlags(instance, *part);
  if (eo::Style(flags) != eo::kEditMask || (flags & eo::kMaskCalendar) == 0) return;
  platform::Rect cell;
  if (!rpGetEditCellRect(instance, cell, table->currentRow, static_cast<std::int16_t>(table->currentEntry), true) ||
      !cell.Contains({x, y})) {
    return;
  }
  const Hwnd editor = instance.edit.currentEditor;
  const int button = platform::MaskEditButtonWidth(editor);
  // The button is the strip at the cell's right edge. With a right edge of 200 and a button 16
  // wide, x = 184 opens the calendar and x = 183 does not. A button as wide as the cell counts as
  // none.
  if (button < 1 || button >= cell.Width() || x < cell.right - button) return;
  // HideEditControl may have parked the editor at negative coordinates, so it takes the cell
  // before its calendar opens.
  platform::MoveWindow(editor, cell.left, cell.top, cell.Width(), cell.Height(), false);
  platform::OpenMaskEditCalendar(editor);
}

// Answers 1 when the key was used up, 0 when the caller should treat it as an ordinary key. F4
// toggles alone, Up and Down only with Alt. Lists that are shown permanently are not toggled.
int RPEditService::ToggleDropDownByKey(unsigned key) {
  RPInstance& instance = Instance();
  if (OnQuerySortCell()) {
    // The sort row counts as a drop-down list.
    const bool alt = platform::GetKeyState(platform::VK_MENU) < 0;
    if (key != platform::VK_F4 && !((key == platform::VK_UP || key == platform::VK_DOWN) && alt)) return 0;
    // Read before the toggle, because afterwards the visibility already shows the new state.
    const bool opening = !platform::IsWindowVisible(instance.edit.querySortList);
    if (ToggleQuerySortList() == 0) return 0;
    instance.state.Set(State::DropDownOpenedByKey, opening);
    return 1;
  }
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr || (eo::Style(record->flags) != eo::kDdlb && eo::Style(record->flags) != eo::kDdrp) ||
      eo::ShowsList(record->flags)) {
    return 0;
  }
  const bool alt = platform::GetKeyState(platform::VK_MENU) < 0;
  if (key != platform::VK_F4 && !((key == platform::VK_UP || key == platform::VK_DOWN) && alt)) return 0;
  if (!platform::IsWindow(record->companion)) return 0;
  if (!platform::IsWindowVisible(record->companion)) {
    // The flag is set before the list opens, so that a GetListCount on the way does not hide it.
    // OpenList can end with the control destroyed, so nothing is touched after it.
    instance.state.Set(State::DropDownOpenedByKey);
    OpenList(*record);
  } else {
    instance.state.Clear(State::DropDownOpenedByKey);
    CloseList(*record);
  }
  return 1;
}

// Moves the selection one entry without opening the list. 1 means the column is no drop-down and
// the key is still free; 0 means the step was dealt with here, even when the selection could not
// move.
int RPEditService::StepDropDownSelection(unsigned key) {
  RPInstance& instance = Instance();
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr) return 1;
  const bool down = key == platform::VK_DOWN;
  const std::uint32_t style = eo::Style(record->flags);
  // The control's window gets the step as a WM_COMMAND that carries the current editor's id,
  // formed from its record index.
  const auto id = static_cast<std::uint32_t>(instance.edit.currentRecord + kEditorIdBase);
  if (style == eo::kDdlb) {
    const Hwnd list = record->companion;
    if (instance.state.Has(State::ReadOnly) || !platform::IsWindow(list)) return 0;
    auto entry = static_cast<std::int32_t>(platform::SendMessage(list, kListSelection));
    // With nothing selected, the step starts from the first entry that begins with the typed text,
    // or from entry 0 if none does.
    if (entry < 0) {
      std::u16string text = platform::GetWindowText(instance.edit.currentEditor);
      if (text.size() > 256) text.resize(256);
      entry = static_cast<std::int32_t>(platform::SendMessage(list, kListFindPrefix, static_cast<platform::WParam>(-1),
                                                              reinterpret_cast<platform::LParam>(text.c_str())));
      if (entry < 0) entry = 0;
    }
    const auto count = static_cast<std::int32_t>(platform::SendMessage(list, kListCount));
    // The ends do not wrap. With five entries, Down on entry 4 and Up on entry 0 leave the
    // selection alone, while Up on entry 4 selects entry 3.
    if (entry < count - 1) {
      entry += down ? 1 : -1;
      if (entry < 0) return 0;
    } else if (down) {
      return 0;
    } else {
      entry -= 1;
    }
    platform::SendMessage(list, kListSelect, static_cast<platform::WParam>(entry));
    // The selection is set by message, so the control is told of it explicitly, as if the list had
    // reported it.
    platform::SendMessage(instance.window, platform::WM_COMMAND, platform::MakeWParam(id, 1), list.ToParam());
    return 0;
  }
  if (style == eo::kDdrp) {
    const Hwnd child = record->companion;
    // Stepping the child may destroy the control, so the instance is checked before its window is
    // read. Only a step that moved is reported.
    if (RPDropDownService(owner_).StepChildSelection(child, down) > 0 && IsLiveInstance(&instance)) {
      platform::SendMessage(instance.window, platform::WM_COMMAND,
                            platform::MakeWParam(id, static_cast<std::uint32_t>(HostEvent::ScrollEnded)),
                            child.ToParam());
    }
    return 0;
  }
  return 1;
}

// Hides the window directly, without the paint service that CloseList goes through, and forgets
// that a key opened it.
void RPEditService::HideDropDownList() {
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr || eo::ShowsList(record->flags)) return;
  const std::uint32_t style = eo::Style(record->flags);
  if (style != eo::kDdlb && style != eo::kDdrp) return;
  if (platform::IsWindow(record->companion)) platform::ShowWindow(record->companion, platform::SW_HIDE);
  Instance().state.Clear(State::DropDownOpenedByKey);
}

// Needs a cell already placed by PlaceEditControl: a cached left of -1 means there is none. True
// is answered only if control and list survived and the list is really visible.
bool RPEditService::OpenList(const RPEditRecord& record) {
  RPInstance& instance = Instance();
  const platform::Rect cell = instance.edit.cachedCell;
  RPPaintService* paint = owner_.PaintService();
  RPObjectRecord* object = CurrentColumn();
  const RPColumnPart* part = PartOf(object);
  if (!platform::IsWindow(record.companion) || cell.left == -1 || !instance.window || paint == nullptr ||
      part == nullptr) {
    return false;
  }
  // Below the cell, or above it when it would leave the work area; then shown under the editor.
  int lineHeight = 0;
  // PlaceCompanion hands the bare font pointer to the list, so the font is held here until the
  // list has been placed and shown.
  const std::shared_ptr<const platform::Font> font = ColumnFont(*object, lineHeight);
  // The handle is copied because the record belongs to the instance and dies with it, while the
  // checks below still need the handle.
  const platform::Hwnd list = record.companion;
  PlaceCompanion(*part, record, cell, *font, lineHeight);
  if (!IsLiveInstance(&instance) || !platform::IsWindow(list)) return false;
  paint->ShowDropDown(list, instance.edit.currentEditor, true);
  return IsLiveInstance(&instance) && platform::IsWindow(list) && platform::IsWindowVisible(list);
}

// Leaves DropDownOpenedByKey alone; both callers clear it before they come here.
void RPEditService::CloseList(const RPEditRecord& record) {
  if (RPPaintService* paint = owner_.PaintService()) {
    paint->ShowDropDown(record.companion, Instance().edit.currentEditor, false);
  } else {
    platform::ShowWindow(record.companion, platform::SW_HIDE);
  }
}

// Unlike the key version, opening here does not set DropDownOpenedByKey, so the next GetListCount
// closes the list again. Answers 1 when the list was opened or closed.
int RPEditService::ToggleDropDown() {
  RPInstance& instance = Instance();
  if (OnQuerySortCell()) return ToggleQuerySortList();
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr || !platform::IsWindow(record->companion)) return 0;
  const std::uint32_t style = eo::Style(record->flags);
  if ((style != eo::kDdlb && style != eo::kDdrp) || eo::ShowsList(record->flags)) return 0;
  if (!platform::IsWindowVisible(record->companion)) return OpenList(*record) ? 1 : 0;
  instance.state.Clear(State::DropDownOpenedByKey);
  CloseList(*record);
  return 1;
}

// Appends to what the list already holds; it does not empty it. Entries before `first` are left
// out, and the sort runs once after the last addition.
void RPEditService::FillEditList(const RPCodeTable& codes, Hwnd list, std::size_t first) {
  if (!platform::IsWindow(list)) return;
  for (std::size_t i = first; i < codes.entries.size(); ++i) {
    // Each display text is listed once.
    if (!codes.IsFirstOfItsTexts(i)) continue;
    platform::SendMessage(list, kListAddItem, 0, reinterpret_cast<platform::LParam>(codes.entries[i].display.c_str()));
  }
  platform::SendMessage(list, kListSort);
}

// An exact match is selected, while a mere prefix is only brought into view and the selection
// stays. With an entry "Berlin", typing "Ber" shows it and completing the word selects it.
void RPEditService::FollowTypedTextInList() {
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr || eo::Style(record->flags) != eo::kDdlb || !platform::IsWindow(record->companion)) return;
  const platform::Hwnd editor = Instance().edit.currentEditor;
  if (!platform::IsWindow(editor)) return;
  std::u16string text = platform::GetWindowText(editor);
  if (text.size() > 512) text.resize(512);
  const auto exact = platform::SendMessage(record->companion, kListFindExact, static_cast<platform::WParam>(-1),
                                           reinterpret_cast<platform::LParam>(text.c_str()));
  if (exact >= 0) {
    platform::SendMessage(record->companion, kListSelect, static_cast<platform::WParam>(exact));
    return;
  }
  const auto prefix = platform::SendMessage(record->companion, kListFindPrefix, static_cast<platform::WParam>(-1),
                                            reinterpret_cast<platform::LParam>(text.c_str()));
  if (prefix >= 0) platform::SendMessage(record->companion, kListShow, static_cast<platform::WParam>(prefix));
}

// Closes the list under the same one-time rule as GetListCount, then selects the exact text. If
// the text is not found, the answer is 0 and the old selection remains.
int RPEditService::SelectListText(const std::u16string& text) {
  RPInstance& instance = Instance();
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr || !platform::IsWindow(record->companion)) return 0;
  if (!eo::ShowsList(record->flags) && !instance.state.Has(State::DropDownOpenedByKey)) {
    platform::ShowWindow(record->companion, platform::SW_HIDE);
  }
  instance.state.Clear(State::DropDownOpenedByKey);
  const auto found = platform::SendMessage(record->companion, kListFindExact, static_cast<platform::WParam>(-1),
                                           reinterpret_cast<platform::LParam>(text.c_str()));
  if (found < 0) return 0;
  platform::SendMessage(record->companion, kListSelect, static_cast<platform::WParam>(found));
  return 1;
}

// Only the current record's list is heard; a message from another column's list is ignored, since
// its text would land in the wrong editor.
void RPEditService::OnListSelected(Hwnd list) {
  RPInstance& instance = Instance();
  const RPEditRecord* record = CurrentRecord();
  if (record == nullptr || record->companion != list || !platform::IsWindow(record->editor)) return;
  std::u16string text(256, u'\0');
  const auto length =
      platform::SendMessage(list, kListGetSelectedText, 0, reinterpret_cast<platform::LParam>(text.data()));
  // A negative length means no text was delivered, so the editor keeps its own.
  if (length < 0) return;
  text.resize(static_cast<std::size_t>(length));
  WriteEditorText(record->editor, text);
  // The picked text counts as an edit from here on, which also lets PlaceEditControl keep the
  // editor shown without the focus.
  instance.state.Set(State::EditTextModified);
  instance.hasPendingEditText = false;
  // The cell takes the picked entry once the list's own message has ended.
  if (instance.window) platform::PostMessage(instance.window, RPM_ACCEPTTEXT, 0, 0);
}

}  // namespace rp
