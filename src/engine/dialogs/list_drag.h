#pragma once
// Drag and drop between the lists of a built-in dialog. A press on a row (event 1281 from the list) starts the
// drag: the row is selected, the dialog captures the mouse and follows it; the list under the pointer shows its
// drop mark at the slot between rows where the row would land; releasing the button ends the drag and names the
// drop target, on which the dialog acts by its own rules.

#include <cstdint>
#include <optional>
#include <span>

#include "engine/dialogs/dialog_conventions.h"
#include "engine/dialogs/dialog_list.h"
#include "platform/window/messages.h"
#include "platform/window/window_types.h"

namespace rp {

// List rows are 166 thousandths of an inch high.
inline constexpr int kListRowHeight = 166;

struct RPListDrag {
  std::int16_t pixelsPerInch = 96;
  bool dragging = false;
  int fromList = 0;      // the id of the list the drag started in
  std::int32_t row = 0;  // the dragged row, from 1; 0 none
};

struct RPDropTarget {
  int list = 0;                // the id of the list under the pointer
  std::int32_t insertRow = 0;  // the row before which the dragged row lands (one past the last: appended)
};

// Hides the marks of every list and gives the drop lists their marks' width, taken from list `widthFrom`.
void rpPrepareDropMarks(platform::Hwnd dialog, std::span<const int> lists, std::span<const int> dropLists,
                        int widthFrom, int pixelsPerInch);
void rpHideDropMarks(platform::Hwnd dialog, std::span<const int> lists);

// Event 1281 from `list`: starts dragging its last clicked row and tracks once; false without one.
bool rpBeginListDrag(platform::Hwnd dialog, RPListDrag& drag, const RPDialogList& list, std::span<const int> dropLists);

// The drop list under the cursor, in id order, with the insertion row of the slot under it; shows that list's mark
// and hides the others' (all of them without a target).
std::optional<RPDropTarget> rpDlgListDropTarget(platform::Hwnd dialog, const RPListDrag& drag,
                                                std::span<const int> dropLists);

// WM_SETCURSOR and WM_MOUSEMOVE: the drag cursor while dragging (a mouse move also tracks), else the arrow.
// Answers the message's result.
platform::LResult rpListDragMouse(platform::Hwnd dialog, const RPListDrag& drag, unsigned message,
                                  std::span<const int> dropLists);

// WM_LBUTTONUP while dragging: releases the mouse, deselects the dragged row and answers where it was dropped
// (none outside every drop list). The caller acts on it, then hides the marks.
std::optional<RPDropTarget> rpEndListDrag(platform::Hwnd dialog, RPListDrag& drag, std::span<const int> dropLists);

// The messages a dialog whose lists drag answers before its commands: WM_SETCURSOR and WM_MOUSEMOVE as
// rpListDragMouse answers them, WM_LBUTTONUP calls `drop()` while dragging and answers 0; every other message as
// rpDialogPlainMessage answers it.
template <class Drop>
std::optional<platform::LResult> rpListDragMessage(platform::Hwnd dialog, const RPListDrag& drag, unsigned message,
                                                   platform::WParam wParam, std::span<const int> dropLists, Drop drop) {
  if (message == platform::WM_SETCURSOR || message == platform::WM_MOUSEMOVE) {
    return rpListDragMouse(dialog, drag, message, dropLists);
  }
  if (message != platform::WM_LBUTTONUP) return rpDialogPlainMessage(message, wParam);
  if (drag.dragging) drop();
  return 0;
}

}  // namespace rp
