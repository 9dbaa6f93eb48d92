/*
 * Lets a dialog drive one of its list controls through a small handle object. Only the window and
 * its id are kept; the instance is looked up again on each use, so a list that has gone gives a
 * neutral answer and not a stale pointer. Row operations and selection travel as control messages,
 * while item texts, row moves and the current cell go straight to the instance's table or
 * presentation. Those direct changes to items and rows therefore need their own repaint.
 */
#include "engine/dialogs/dialog_list.h"

#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/recordpane.h"
#include "engine/core/text_ref.h"
#include "engine/data/item_operations.h"
#include "engine/data/table_record.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"

namespace rp {

// The handle is fetched once, so the control must already exist; one created later under the same
// id is not picked up.
RPDialogList::RPDialogList(platform::Hwnd dialog, int id) : window_(platform::GetDlgItem(dialog, id)), id_(id) {}

bool RPDialogList::Exists() const {
  return platform::IsWindow(window_) && Instance() != nullptr;
}

RPInstance* RPDialogList::Instance() const {
  return platform::IsWindow(window_) ? rpWindowInstance(window_) : nullptr;
}

std::int32_t RPDialogList::RowCount() const {
  return Exists() ? static_cast<std::int32_t>(platform::SendMessage(window_, RPM_ROWCOUNT)) : 0;
}

// The position travels in lParam. Negative results are folded into 0, so callers need only test
// for a positive row.
std::int32_t RPDialogList::InsertRow(std::int32_t before) const {
  if (!Exists()) return 0;
  const auto row = static_cast<std::int32_t>(platform::SendMessage(window_, RPM_INSERTROW, 0, before));
  return row > 0 ? row : 0;
}

void RPDialogList::DeleteRow(std::int32_t row) const {
  if (Exists()) platform::SendMessage(window_, RPM_DELETEROW, 0, row);
}

void RPDialogList::SelectRow(std::int32_t row, bool select) const {
  if (Exists()) platform::SendMessage(window_, RPM_SELECTROW, select ? 1 : 0, row);
}

// A missing list answers -1 here but 0 in ClickedColumn.
std::int32_t RPDialogList::ClickedRow() const {
  return Exists() ? static_cast<std::int32_t>(platform::SendMessage(window_, RPM_GETCLICKEDROW)) : -1;
}

std::int32_t RPDialogList::ClickedColumn() const {
  return Exists() ? static_cast<std::int32_t>(platform::SendMessage(window_, RPM_GETCLICKEDCOLUMN)) : 0;
}

// Reads the table directly. A negative result discards whatever was put into `text`, and the limit
// is applied afterwards: with limit 3, "abcd" becomes "abc".
std::u16string RPDialogList::Item(std::int32_t row, int column, std::size_t limit) const {
  RPInstance* instance = Instance();
  std::u16string text;
  if (instance == nullptr || instance->table == nullptr) return text;
  if (rpItemString(*instance->table, row, column, 0, false, text) < 0) text.clear();
  if (text.size() > limit) text.resize(limit);
  return text;
}

void RPDialogList::SetItem(std::int32_t row, int column, std::u16string_view text) const {
  RPInstance* instance = Instance();
  if (instance == nullptr || instance->table == nullptr) return;
  rpSetItemTyped(*instance->table, row, column, 1, 0, RPItemValue{TextRef(text)});
  // The table was written without going through the control's messages, so the window is told to
  // repaint here.
  platform::InvalidateRect(window_, nullptr, true);
}

// Both lists need an instance, but only the source needs a presentation, since it carries out the
// move. `row` is passed as both start and end, so exactly one row is taken.
void RPDialogList::MoveRow(std::int32_t row, const RPDialogList& target, std::int32_t before, int mode) const {
  RPInstance* instance = Instance();
  RPInstance* into = target.Instance();
  if (instance == nullptr || into == nullptr || instance->presentation == nullptr) return;
  instance->presentation->RowsMove(row, row, 0, into, before, 0, mode);
  // Each window is tested on its own, because the move may have destroyed either of them.
  if (platform::IsWindow(window_)) platform::InvalidateRect(window_, nullptr, true);
  if (platform::IsWindow(target.window_)) platform::InvalidateRect(target.window_, nullptr, true);
}

// rpModify returns a value only on refusal, so an empty result means success; a missing list
// counts as refused.
bool RPDialogList::Modify(std::u16string_view request) const {
  return Exists() && !rpModify(window_, request).has_value();
}

// Reads an optional minus and the leading digits, then stops at the first other character. "-12"
// runs through 1 and 12 and is negated to -12; "40x" gives 40 and "abc" gives 0.
std::int32_t RPDialogList::DescribeNumber(std::u16string_view request) const {
  if (!Exists()) return 0;
  const std::optional<std::u16string> answer = rpDescribe(window_, request);
  if (!answer) return 0;
  std::int32_t value = 0;
  bool negative = false;
  std::size_t i = 0;
  if (i < answer->size() && (*answer)[i] == u'-') {
    negative = true;
    ++i;
  }
  for (; i < answer->size() && (*answer)[i] >= u'0' && (*answer)[i] <= u'9'; ++i) {
    value = value * 10 + ((*answer)[i] - u'0');
  }
  return negative ? -value : value;
}

void RPDialogList::AnswerEvent(std::int32_t answer) const {
  if (RPInstance* instance = Instance()) instance->events.answer = answer;
}

// A missing list answers -1, which a caller sees as a refused edit.
std::intptr_t RPDialogList::AcceptText() const {
  return Exists() ? platform::SendMessage(window_, RPM_ACCEPTTEXT) : -1;
}

void RPDialogList::FocusCell(std::int32_t row, int column) const {
  RPInstance* instance = Instance();
  if (instance == nullptr || instance->presentation == nullptr) return;
  instance->presentation->SetCurrentRowCol(row, column);
  // Changing the current cell may run host code, so the list is checked again before it gets the
  // focus.
  if (Exists()) platform::SetFocus(window_);
}

void RPDialogList::Refresh() const {
  if (!Exists()) return;
  platform::SendMessage(window_, RPM_RECALC);
  // The window is tested a second time because the recalculation may have destroyed it.
  if (platform::IsWindow(window_)) platform::InvalidateRect(window_, nullptr, true);
}

int RPDialogList::ClientWidth() const {
  return platform::IsWindow(window_) ? platform::GetClientRect(window_).Width() : 0;
}

// Rows count from 1, and the separator precedes each row but the first. An empty item keeps its
// place, so "a", "" and "c" give "a, , c", while a list without rows gives no value, which differs
// from an empty text.
std::optional<std::u16string> rpListJoinItems(const RPDialogList& list) {
  const std::int32_t rows = list.RowCount();
  if (rows < 1) return std::nullopt;
  std::u16string joined;
  for (std::int32_t row = 1; row <= rows; ++row) {
    if (row > 1) joined += u", ";
    joined += list.Item(row, 1);
  }
  return joined;
}

}  // namespace rp
