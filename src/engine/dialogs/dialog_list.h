#pragma once
// A list of a built-in dialog: a Recordpane control child of the dialog showing a built-in list object, its items
// in column 1. The dialog talks to it with the control's messages, its items and modify and describe, as a host
// would.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;

class RPDialogList {
 public:
  RPDialogList(platform::Hwnd dialog, int id);

  int Id() const { return id_; }
  platform::Hwnd Window() const { return window_; }
  // Whether the control still stands with its object.
  bool Exists() const;
  RPInstance* Instance() const;

  std::int32_t RowCount() const;
  // Inserts a row before `before` (0 at the end) and answers its number; 0 when none was made.
  std::int32_t InsertRow(std::int32_t before) const;
  void DeleteRow(std::int32_t row) const;
  void SelectRow(std::int32_t row, bool select) const;
  // The row and the column number of the object last clicked.
  std::int32_t ClickedRow() const;
  std::int32_t ClickedColumn() const;
  // The item's text; empty for null or no such item. At most `limit` units.
  std::u16string Item(std::int32_t row, int column, std::size_t limit = std::u16string::npos) const;
  void SetItem(std::int32_t row, int column, std::u16string_view text) const;
  // Moves (mode 1) or copies (mode 2) row `row` before row `before` of the list `target`.
  void MoveRow(std::int32_t row, const RPDialogList& target, std::int32_t before, int mode) const;
  // A modify request of the list's object; false when an item was refused.
  bool Modify(std::u16string_view request) const;
  // A describe answer read as a whole number; 0 when there is none.
  std::int32_t DescribeNumber(std::u16string_view request) const;
  // The answer to the event the list is notifying (rpSetRC).
  void AnswerEvent(std::int32_t answer) const;
  // Accepts the pending edit of the list (RPM_ACCEPTTEXT): negative when it was refused.
  std::intptr_t AcceptText() const;
  // Makes (row, column) the current cell and gives the list the focus.
  void FocusCell(std::int32_t row, int column) const;
  // Lays the rows out again and repaints the list, after rows were filled in.
  void Refresh() const;
  // The client width in pixels.
  int ClientWidth() const;

 private:
  platform::Hwnd window_;
  int id_;
};

// The column-1 texts of every row joined with ", "; none for an empty list.
std::optional<std::u16string> rpListJoinItems(const RPDialogList& list);

}  // namespace rp
