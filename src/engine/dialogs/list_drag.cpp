/*
 * Turns mouse movement into an insertion row and moves three marks, r1, r2 and r3, inside the drop
 * list under the cursor. The caller sizes the marks with rpPrepareDropMarks, starts with
 * rpBeginListDrag, feeds mouse messages to rpListDragMouse and finishes with rpEndListDrag. Both
 * tracking and the final drop go through rpDlgListDropTarget, which reads the cursor afresh, so no
 * target is kept in RPListDrag. Mark positions are in thousandths of an inch, the mouse in pixels.
 */
#include "engine/dialogs/list_drag.h"

#include <string>

#include "engine/dialogs/drag_cursor.h"
#include "platform/window/input.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

constexpr std::u16string_view kHiddenMarks = u"r1.visible=0 r2.visible=0 r3.visible=0";
// The arrows stand 52 thousandths above the slot's edge and are 41 wide.
constexpr int kArrowRise = 52, kArrowWidth = 41;

}  // namespace

void rpHideDropMarks(platform::Hwnd dialog, std::span<const int> lists) {
  for (const int id : lists) {
    if (!platform::IsWindow(dialog)) return;
    RPDialogList(dialog, id).Modify(kHiddenMarks);
  }
}

void rpPrepareDropMarks(platform::Hwnd dialog, std::span<const int> lists, std::span<const int> dropLists,
                        int widthFrom, int pixelsPerInch) {
  rpHideDropMarks(dialog, lists);
  if (!platform::IsWindow(dialog) || pixelsPerInch <= 0) return;
  // Pixels become thousandths of an inch: at 96 pixels an inch a client width of 480 gives 5000,
  // and r3 then stands at 10 + 5000 - 41 = 4969. The check above keeps a zero resolution out of
  // both divisions.
  const long width = static_cast<long>(RPDialogList(dialog, widthFrom).ClientWidth()) * 1000 / pixelsPerInch;
  const long arrowX = 1000 / pixelsPerInch + width - kArrowWidth;
  const std::u16string request =
      u"r1.width=" + runtime::shNumberText(width) + u" r3.x=" + runtime::shNumberText(arrowX);
  for (const int id : dropLists) {
    if (!platform::IsWindow(dialog)) return;
    RPDialogList(dialog, id).Modify(request);
  }
}

bool rpBeginListDrag(platform::Hwnd dialog, RPListDrag& drag, const RPDialogList& list,
                     std::span<const int> dropLists) {
  const std::int32_t row = list.ClickedRow();
  if (row < 1 || row > list.RowCount()) return false;
  list.SelectRow(row, true);
  if (!platform::IsWindow(dialog)) return false;
  list.AnswerEvent(1);
  platform::SetCapture(dialog);
  drag.dragging = true;
  drag.fromList = list.Id();
  drag.row = row;
  // Tracking once here shows the mark before the mouse has moved.
  rpDlgListDropTarget(dialog, drag, dropLists);
  return true;
}

std::optional<RPDropTarget> rpDlgListDropTarget(platform::Hwnd dialog, const RPListDrag& drag,
                                                std::span<const int> dropLists) {
  const platform::Point cursor = platform::GetCursorPos();
  std::optional<RPDropTarget> target;
  for (const int id : dropLists) {
    if (!platform::IsWindow(dialog)) return std::nullopt;
    const RPDialogList list(dialog, id);
    if (!list.Exists()) continue;
    const platform::Point at = platform::ScreenToClient(list.Window(), cursor);
    const platform::Rect client = platform::GetClientRect(list.Window());
    // Only the first list that contains the cursor becomes the target. The loop still runs on, so
    // that later lists get their marks hidden.
    const bool inside = !target && at.x >= 0 && at.x <= client.right && at.y >= 0 && at.y <= client.bottom;
    if (!inside) {
      list.Modify(kHiddenMarks);
      continue;
    }
    const std::int32_t first = list.DescribeNumber(u"recordpane.firstrowonpage");
    const std::int32_t last = list.DescribeNumber(u"recordpane.lastrowonpage");
    // Adding half a row rounds to the nearest gap: at 96 pixels an inch, y = 30 gives 312, then
    // (312 + 83) / 166 = slot 2, drawn at 332. drag.pixelsPerInch must not be zero.
    long slot = (static_cast<long>(at.y) * 1000 / drag.pixelsPerInch + kListRowHeight / 2) / kListRowHeight;
    std::int32_t insertRow = 1;
    if (first == 0) {
      slot = 0;
    } else {
      // Below the last row the slot stops just after it: with rows 5 to 8 on the page, slot 6
      // becomes 4 and insertRow 9.
      if (first + slot > last + 1) slot = last - first + 1;
      insertRow = first + static_cast<std::int32_t>(slot);
    }
    const long y = slot * kListRowHeight;
    list.Modify(u"r1.visible=1 r2.visible=1 r3.visible=1 r1.y=" + runtime::shNumberText(y) + u" r2.y=" +
                runtime::shNumberText(y - kArrowRise) + u" r3.y=" + runtime::shNumberText(y - kArrowRise));
    target = RPDropTarget{id, insertRow};
  }
  return target;
}

platform::LResult rpListDragMouse(platform::Hwnd dialog, const RPListDrag& drag, unsigned message,
                                  std::span<const int> dropLists) {
  if (drag.dragging) {
    platform::SetCursor(rpDragCursor());
  } else {
    platform::SetCursor(platform::SystemCursor::Arrow);
  }
  if (drag.dragging && message == platform::WM_MOUSEMOVE) rpDlgListDropTarget(dialog, drag, dropLists);
  return 1;
}

std::optional<RPDropTarget> rpEndListDrag(platform::Hwnd dialog, RPListDrag& drag, std::span<const int> dropLists) {
  platform::ReleaseCapture();
  drag.dragging = false;
  RPDialogList(dialog, drag.fromList).SelectRow(drag.row, false);
  // The drag's fromList and row stay set, so the caller can still tell what was dropped.
  if (!platform::IsWindow(dialog)) return std::nullopt;
  return rpDlgListDropTarget(dialog, drag, dropLists);
}

}  // namespace rp
