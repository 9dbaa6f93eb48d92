// The in-place editor of query mode over cells that query mode cannot edit with the column's own editor: a
// protected column takes the criteria editor, and every column of the sort row takes the sort-order text with its
// list of orders. The windows are the control object's (query_sort_controls.cpp); this file puts them over the
// current cell and carries text into and out of them.

#include <algorithm>
#include <string>

#include "engine/control/child_controls.h"
#include "engine/control/edit_service.h"
#include "engine/core/edit_record.h"
#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/pointer.h"
#include "engine/paint/objects/drop_down_painter.h"
#include "platform/controls/control_font.h"
#include "platform/controls/edit_messages.h"
#include "platform/text/font.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"

namespace rp {
namespace {

using platform::Hwnd;

// The longest criterion the criteria editor takes.
constexpr platform::WParam kCriterionLimit = 256;

bool OnSortRow(const RPInstance& instance) {
  return instance.table != nullptr && instance.table->currentRow == 0 && instance.state2.Has(State2::QuerySort);
}

// The height in pixels of a line of the query windows' font.
int LineHeight() {
  return std::max(platform::DefaultControlFont()->Metrics().height, 1);
}

bool RightToLeft(const RPObjectRecord* column) {
  return column != nullptr && column->flags.Has(ObjectFlag::RightToLeft);
}

}  // namespace

Hwnd RPEditService::QueryModeEditor() const {
  RPInstance& instance = Instance();
  if (!instance.state.Has(State::QueryMode) || instance.table == nullptr) return {};
  RPObjectRecord* column = CurrentColumn();
  if (column == nullptr) return {};
  const RPColumnPart& part = column->KindPart<RPColumnPart>();
  const std::int32_t row = instance.table->currentRow + part.rowInDetail;
  ScopedValue<std::int32_t> evaluating(instance.evaluationRow, row);
  // A criterion such as "> 3" is no text of the column's edit mask: a masked column takes the criteria editor too.
  const bool masked = edit_options::Style(part.editStyle) == edit_options::kEditMask;
  if (!rpColumnIsReadOnly(instance, *column) && !masked) return {};
  const Hwnd window = OnSortRow(instance) ? instance.edit.querySortText : instance.edit.queryEditor;
  return platform::IsWindow(window) ? window : Hwnd{};
}

void RPEditService::SetQueryModeEditText(Hwnd editor, const std::u16string& text, bool entering) {
  RPInstance& instance = Instance();
  WriteEditorText(editor, text);
  if (editor == instance.edit.querySortText) {
    const Hwnd list = instance.edit.querySortList;
    if (!platform::IsWindow(list)) return;
    const auto found = platform::SendMessage(list, kListFindExact, static_cast<platform::WParam>(-1),
                                             reinterpret_cast<platform::LParam>(text.c_str()));
    platform::SendMessage(list, kListSelect, static_cast<platform::WParam>(found));
    return;
  }
  if (!entering) return;
  platform::SendMessage(editor, platform::EM_SETSEL, 0, -1);
  platform::SendMessage(editor, platform::EM_SCROLLCARET);
  platform::SendMessage(editor, platform::EM_LIMITTEXT, kCriterionLimit);
}

void RPEditService::PlaceQueryModeEditor(const platform::Rect& cell) {
  RPInstance& instance = Instance();
  const Hwnd editor = QueryModeEditor();
  if (!editor || !instance.window) return;
  if (editor != instance.edit.currentEditor) {
    HideCurrent();
    instance.edit.currentEditor = editor;
  }
  if (cell == instance.edit.cachedCell && !instance.state.Has(State::EditorHidden)) return;
  instance.edit.cachedCell = cell;
  platform::Rect place = cell;
  if (editor == instance.edit.querySortText) {
    // The painter draws the drop-down button of the sort row's cell; the text takes the rest of it.
    platform::InvalidateRect(instance.window, &cell, false);
    const double scale = instance.zoom > 0 ? instance.zoom / 100.0 : 1.0;
    place = rpDropDownTextRect(cell, drop_flags::kList, RightToLeft(CurrentColumn()), 0,
                               rpDropDownButtonMetrics(cell, scale, scale));
    place = {place.left + 1, place.top + 1, place.right - 1, place.bottom - 1};
  }
  platform::MoveWindow(editor, place.left, place.top, std::max(place.Width(), 1),
                       std::max(place.Height(), LineHeight()), true);
  if (editor == instance.edit.queryEditor) {
    platform::SendMessage(editor, platform::EM_SETMARGINS, platform::EC_LEFTMARGIN | platform::EC_RIGHTMARGIN, 0);
  }
  if (instance.state.Has(State::EditorHidden) && platform::IsWindowVisible(instance.window)) {
    platform::ShowWindow(editor, platform::SW_SHOW);
    instance.state.Clear(State::EditorHidden);
    if (instance.state.Has(State::Focus)) platform::SetFocus(editor);
  }
}

bool RPEditService::OnQuerySortCell() const {
  const RPInstance& instance = Instance();
  return instance.edit.currentEditor && instance.edit.currentEditor == instance.edit.querySortText &&
         QueryModeEditor() == instance.edit.querySortText;
}

int RPEditService::ToggleQuerySortList() {
  RPInstance& instance = Instance();
  const Hwnd list = instance.edit.querySortList;
  const platform::Rect cell = instance.edit.cachedCell;
  if (!OnQuerySortCell() || !platform::IsWindow(list) || cell.left == -1 || !instance.window) return 0;
  if (platform::IsWindowVisible(list)) {
    instance.state.Clear(State::DropDownOpenedByKey);
    platform::ShowWindow(list, platform::SW_HIDE);
    return 1;
  }
  // The three orders, below the cell or above it when they would leave the screen.
  const int height = 3 * LineHeight() + 4;
  const platform::Point topLeft = platform::ClientToScreen(instance.window, {cell.left - 1, cell.top - 1});
  const platform::Point bottomRight = platform::ClientToScreen(instance.window, {cell.right + 1, cell.bottom + 1});
  const platform::Rect placed = rpPlaceDropDownList({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, height, 0, 0,
                                                    false, RightToLeft(CurrentColumn()), rpDropDownWorkArea());
  SetQueryModeEditText(instance.edit.querySortText, platform::GetWindowText(instance.edit.querySortText), false);
  platform::SetWindowPos(list, {}, placed.left, placed.top, placed.Width(), placed.Height(),
                         platform::SWP_SHOWWINDOW | platform::SWP_NOACTIVATE);
  return 1;
}

void RPEditService::OnQuerySortPicked() {
  RPInstance& instance = Instance();
  const Hwnd list = instance.edit.querySortList;
  if (!OnQuerySortCell() || !platform::IsWindow(list)) return;
  std::u16string text(256, u'\0');
  const auto length =
      platform::SendMessage(list, kListGetSelectedText, 0, reinterpret_cast<platform::LParam>(text.data()));
  if (length < 0) return;
  text.resize(static_cast<std::size_t>(length));
  WriteEditorText(instance.edit.querySortText, text);
  instance.state.Set(State::EditTextModified);
  instance.hasPendingEditText = false;
  // The order counts at once, as a pick from a drop-down list does.
  platform::PostMessage(instance.window, RPM_ACCEPTTEXT, 0, 0);
}

}  // namespace rp
