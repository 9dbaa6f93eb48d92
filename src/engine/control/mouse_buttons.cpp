// The left mouse button and mouse moves over the control: making the cell under a press current, and the
// row-height drag.

#include <utility>

#include "engine/control/cell_selection.h"
#include "engine/control/drop_down_service.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/pointer.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/input.h"

namespace rp {
namespace {

std::int32_t RowCount(const RPInstance& instance) {
  return instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
}

}  // namespace

platform::LResult RPRecordpaneCtrl::OnLButtonDown(int x, int y) {
  RPInstance& instance = *instance_;
  const platform::Hwnd window = window_;
  if (!instance.table) return 0;
  RPRowColHit hit = rpHitTestRowCol(instance, x, y, true);
  // A partly shown row at the bottom comes into view first; the press then hits the same row where it went.
  if (hit.row > 0 && hit.row - 1 > instance.table->lastRowOnScreen && hit.row <= RowCount(instance)) {
    const std::int32_t before = instance.view.vScrollPos;
    RPScrollService(instance).ScrollToRow(hit.row);
    if (rpCtrlFromWindow(window) != this) return 0;
    y -= instance.view.vScrollPos - before;
    hit = rpHitTestRowCol(instance, x, y, true);
  }
  const std::int32_t row = hit.row;
  bool stopped = false;
  if (Enabled(instance, FirstMaskBit::Clicked)) {
    // TODO: the fourth argument is an object reference to the object under the point once references of
    // objects in rows are handed out here.
    stopped = NotifyHost(instance, HostEvent::Clicked, {x, y, row <= RowCount(instance) ? row : 0, 0}) != 0;
    if (rpCtrlFromWindow(window) != this) return 0;
  }
  if (!stopped && row >= 1 && row <= RowCount(instance) && !instance.state.Has(State::PrintPreview)) {
    RPScrollService scroll(instance);
    if (hit.object != nullptr && hit.object->kind == ObjectKind::Column && hit.object->part != nullptr) {
      const RPColumnPart& column = hit.object->KindPart<RPColumnPart>();
      instance.evaluationRow = row - 1;
      const bool protectedColumn = column.protect && rpEvalNumAttr(instance, column.protect.get()) != 0;
      if (column.tabSequence != kTabSequenceOutside && !protectedColumn) {
        // TODO: the pending edit text is accepted and the in-place editor placed over the cell once it exists.
        scroll.Command(ScrollCommand::ToRow, row);
        if (rpCtrlFromWindow(window) != this) return 0;
        if (instance.table->currentRow == row - 1) scroll.Command(ScrollCommand::ToColumn, column.column);
        if (rpCtrlFromWindow(window) != this) return 0;
      }
    } else if (row - 1 != instance.table->currentRow && instance.table->currentEntry == 65535) {
      if (FireRowFocusChanging(instance, row - 1, instance.table->currentRow) != 0 &&
          rpCtrlFromWindow(window) == this && presentation_ != nullptr) {
        presentation_->ChangeCurrentRow(row - 1, instance.table->currentRow, true);
      }
      if (rpCtrlFromWindow(window) != this) return 0;
      rpRenderer(instance)->Invalidate(window, nullptr, false);
    }
  }
  instance.hitRow = -1;
  instance.hitObject = nullptr;
  rpUpdateMousePointer(instance, x, y);
  if (rpPointerMode(instance) == PointerMode::RowResize && !captured_) {
    captured_ = true;
    platform::SetCapture(window);
    // The edge under the pointer is the bottom of the row above it.
    const std::int32_t edgeRow =
        rpRowFromY(instance, instance.view.vScrollPos + y - 3 - (instance.detail ? instance.detail->top : 0));
    BeginRowResize(y, edgeRow >= 0 ? edgeRow : row - 1);
  }
  // A press elsewhere draws a cell range when selection by mouse is on; any other press ends the selection.
  if (!captured_ && instance.state.Has(State::SelectedMouse) && rpPointerMode(instance) == PointerMode::None &&
      rpSelectionBegin(instance, x, y) == 1) {
    captured_ = selectionDrag_ = true;
    platform::SetCapture(window);
  }
  if (!selectionDrag_) rpClearSelection(instance);
  return 0;
}

platform::LResult RPRecordpaneCtrl::OnMouseMove(int x, int y) {
  if (captured_ && !leftButtonDown_) {
    // The release was lost: the drag ends without applying.
    platform::ReleaseCapture();
    captured_ = false;
    rowResize_.reset();
    selectionDrag_ = false;
    rpSetPointerMode(*instance_, PointerMode::None, nullptr);
    rpRenderer(*instance_)->Invalidate(window_, nullptr, false);
    return 0;
  }
  if (captured_ && rowResize_) {
    TrackRowResize(y);
    return 0;
  }
  if (captured_ && selectionDrag_) {
    rpSelectionExtend(*instance_, x, y);
    return 0;
  }
  if (!captured_) rpUpdateMousePointer(*instance_, x, y);
  return 0;
}

platform::LResult RPRecordpaneCtrl::OnLButtonUp(int x, int y) {
  if (captured_) {
    platform::ReleaseCapture();
    captured_ = false;
    if (rowResize_) EndRowResize(y);
    if (std::exchange(selectionDrag_, false)) {
      rpSelectionExtend(*instance_, x, y);
      rpSelectionEnd(*instance_);
    }
  }
  // A drop-down child's window ends the pick.
  if (instance_->style.Has(InstanceStyle::DropDownChild)) rpDropDownChildReleased(*instance_, x, y);
  return 0;
}

}  // namespace rp
