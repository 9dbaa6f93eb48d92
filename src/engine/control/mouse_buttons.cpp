// The mouse buttons and mouse moves over the control: tree boxes and node selection, making the cell under a
// press current and running its edit style, pressing and releasing button objects, the drags of row edges and of
// objects, and the right-button events.

#include <utility>

#include "engine/control/cell_selection.h"
#include "engine/control/drop_down_service.h"
#include "engine/control/edit_service.h"
#include "engine/control/object_ref.h"
#include "engine/control/ole_objects.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/control/table_blob_edit.h"
#include "engine/control/tracking_line.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "engine/layout/grid_layout.h"
#include "engine/layout/grid_service.h"
#include "engine/layout/hit_test.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/pointer.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/print_preview.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/input.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

// Whether the pointer is on a margin marker of print preview (pointer modes 11 to 14 of the margin hit test).
bool IsMarginDrag(RPInstance& instance) {
  const std::int16_t mode = rpLayoutState(instance).pointerMode;
  return instance.state.Has(State::PrintPreview) && mode >= 11 && mode <= 14;
}

std::int32_t RowCount(const RPInstance& instance) {
  return instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
}

std::int16_t ColumnNumberOf(RPObjectRecord* object) {
  return object != nullptr && object->kind == ObjectKind::Column && object->part != nullptr
             ? object->KindPart<RPColumnPart>().column
             : 0;
}

// The object reference of event slot 4: the object (with its column number for a column), or an empty reference
// when there is no object or the row lies beyond the rows.
std::intptr_t EventObjectRef(RPInstance& instance, RPObjectRecord* object, std::int32_t row) {
  RPObjectRecord* referred = row <= RowCount(instance) ? object : nullptr;
  const ScriptObjectHandle reference = rpNewObjectRef(instance, referred, ColumnNumberOf(referred));
  instance.events.pendingObjectRef = reference;
  return static_cast<std::intptr_t>(reference);
}

void Repaint(RPInstance& instance, platform::Hwnd window) {
  if (RPRenderingEngine* engine = rpRenderer(instance)) {
    engine->Invalidate(window, nullptr, false);
    engine->Update(window);
  }
}

// Works the edit style of the current cell at the point: a check box toggles, radio buttons select, the button
// strip of a masked date opens its calendar and a drop-down list or drop-down child opens or closes (one that
// takes typing only from its button).
void RunCurrentEditStyle(RPRecordpane& presentation, const RPColumnPart& part, int x, int y) {
  RPPaintService* paint = presentation.PaintService();
  if (paint != nullptr) {
    if (part.Style() == EditStyle::CheckBox) paint->ToggleCheckBox(x, y);
    if (part.Style() == EditStyle::RadioButtons) paint->SelectRadioButton(x, y);
    if (part.Style() == EditStyle::Ddlb || part.Style() == EditStyle::Ddrp) paint->ToggleDropDown(x, y);
  }
  if (part.Style() == EditStyle::EditMask && (part.editStyle & edit_options::kMaskCalendar) != 0) {
    presentation.OpenCalendarAtPoint(x, y);
  }
}

}  // namespace

platform::LResult RPRecordpaneCtrl::OnLButtonDown(int x, int y) {
  RPInstance& instance = *instance_;
  const platform::Hwnd window = window_;
  lastPressTime_ = platform::GetMessageTime();
  if (!instance.table) return 0;
  auto alive = [&] { return rpCtrlFromWindow(window) == this; };

  // An expand box of a tree node toggles the node (its events fire around the step).
  if (instance.treeNodes && presentation_ != nullptr) {
    std::int32_t nodeRow = 0;
    std::int32_t level = 0;
    if (instance.treeNodes->HitGlyph(instance, x, y, nodeRow, level)) {
      bool expanded = false;
      instance.treeNodes->GetNodeAtLevel(nodeRow, level, expanded);
      if (expanded) {
        presentation_->CollapseTreeNode(nodeRow + 1, level + 1);
      } else {
        presentation_->ExpandTreeNode(nodeRow + 1, level + 1);
      }
      return 0;
    }
  }

  pressing_ = true;
  RPRowColHit hit = rpHitTestRowCol(instance, x, y, true);
  // A partly shown row at the bottom comes into view first; the press then hits the same row where it went.
  if (hit.row > 0 && hit.row - 1 > instance.table->lastRowOnScreen && hit.row <= RowCount(instance)) {
    const std::int32_t before = instance.view.vScrollPos;
    RPScrollService(instance).ScrollToRow(hit.row);
    if (!alive()) return 0;
    y -= instance.view.vScrollPos - before;
    hit = rpHitTestRowCol(instance, x, y, true);
  }
  const std::int32_t row = hit.row;
  RPObjectRecord* column = hit.object;
  bool stopped = false;
  bool buttonPressed = false;
  if (column != nullptr) {
    if (Enabled(instance, FirstMaskBit::Clicked)) {
      stopped = NotifyHost(instance, HostEvent::Clicked,
                           {x, y, row <= RowCount(instance) ? row : 0, EventObjectRef(instance, column, row)}) != 0;
      if (!alive()) return 0;
    }
  } else {
    RPHitResult objectHit;
    rpHitTest(instance, x, y, objectHit);
    if (objectHit.object != nullptr && objectHit.object->kind == ObjectKind::Button) {
      pressedButton_ = objectHit.object;
      pressedButtonRow_ = objectHit.row;
      pressedButtonShown_ = true;
      buttonPressed = true;
      Repaint(instance, window);
      if (!alive()) return 0;
    }
    if (Enabled(instance, FirstMaskBit::Clicked) && objectHit.object != nullptr) {
      const bool inDetail = objectHit.band != nullptr && objectHit.band == instance.detail.get();
      const std::int32_t eventRow = inDetail ? objectHit.row + 1 : 0;
      stopped = NotifyHost(instance, HostEvent::Clicked,
                           {x, y, eventRow, EventObjectRef(instance, objectHit.object, eventRow)}) != 0;
      if (!alive()) return 0;
    } else if (Enabled(instance, FirstMaskBit::Clicked)) {
      stopped = NotifyHost(instance, HostEvent::Clicked, {x, y, row <= RowCount(instance) ? row : 0, 0}) != 0;
      if (!alive()) return 0;
    }
  }

  bool cellChanged = false;
  const bool validRow = row >= 1 && row <= RowCount(instance);
  // A press in a grid row that falls outside every grid column does nothing more (row sizing aside).
  if (!stopped && !buttonPressed && instance.gridLayout != nullptr && validRow && column == nullptr &&
      rpGridHitColumn(instance, row - 1, x, y) == nullptr && rpPointerMode(instance) != PointerMode::RowResize) {
    pressing_ = false;
    return 1;
  }
  if (!stopped && validRow && !instance.state.Has(State::PrintPreview) && column != nullptr &&
      column->kind == ObjectKind::Column && column->part != nullptr) {
    const RPColumnPart& part = column->KindPart<RPColumnPart>();
    instance.evaluationRow = row - 1;
    const bool isCurrent = instance.table->currentRow == row - 1 && instance.table->currentColumn == part.column &&
                           !(instance.table->currentRow == 0 && instance.table->currentColumn == 0);
    // Query mode edits a protected column's criteria in a window of its own.
    const bool protectedColumn =
        !instance.state.Has(State::QueryMode) && part.protect && rpEvalNumAttr(instance, part.protect.get()) != 0;
    if (isCurrent || (part.tabSequence != kTabSequenceOutside && !protectedColumn)) {
      instance.hitRow = -1;
      instance.hitObject = nullptr;
      if (!isCurrent) {
        // The scroll commands accept the pending text first; a refusal keeps the current cell.
        RPScrollService scroll(instance);
        scroll.Command(ScrollCommand::ToRow, row);
        if (!alive()) return 0;
        if (instance.table->currentRow == row - 1) scroll.Command(ScrollCommand::ToColumn, part.column);
        if (!alive()) return 0;
        cellChanged = instance.table->currentRow == row - 1 && instance.table->currentColumn == part.column;
      }
      const platform::Hwnd editor = instance.edit.currentEditor;
      platform::SetFocus(platform::IsWindow(editor) ? editor : window);
      if (!alive()) return 0;
      pressing_ = false;
      // The click also works the edit style of the cell it made current (or that was current).
      if (instance.table->currentRow == row - 1 && instance.table->currentColumn == part.column) {
        if (presentation_ != nullptr) RunCurrentEditStyle(*presentation_, part, x, y);
        if (!alive()) return 0;
      }
    }
  } else if (!stopped && validRow && row - 1 != instance.table->currentRow && instance.table->currentEntry == 65535) {
    if (FireRowFocusChanging(instance, row - 1, instance.table->currentRow) && alive() && presentation_ != nullptr) {
      presentation_->ChangeCurrentRow(row - 1, instance.table->currentRow, true);
    }
    if (!alive()) return 0;
    Repaint(instance, window);
    if (!alive()) return 0;
  }
  instance.hitRow = -1;
  instance.hitObject = nullptr;
  rpUpdateMousePointer(instance, x, y);

  const PointerMode mode = rpPointerMode(instance);
  RPGridLayout* grid = instance.gridLayout.get();
  if (!stopped && !captured_ && grid != nullptr && grid->grabbed >= 0 && rpGridLinesVisible(instance) &&
      presentation_ != nullptr) {
    // On a column border or, when columns may move, a column heading: the drag follows the mouse from here.
    captured_ = true;
    platform::SetCapture(window);
    grid->pressed = true;
    presentation_->GridColumnDrag(x, 0);
    if (!alive()) return 0;
  } else if (!stopped && !captured_ && RPScrollService(instance).HitSplitBox(x, y)) {
    captured_ = true;
    platform::SetCapture(window);
    splitDrag_ = true;
    instance.view.splitTrackX = -1;
    RPScrollService(instance).TrackSplit(x, false);
  }
  if (!captured_ && instance.style.Has(InstanceStyle::DragMode)) {
    // The current row follows the mouse while the button is held; the timer scrolls on past the edges.
    captured_ = true;
    platform::SetCapture(window);
    autoScrollTimer_ = platform::SetTimer(window, kAutoScrollTimerId, kAutoScrollMilliseconds);
  } else if (!stopped && !captured_ && mode == PointerMode::RowResize) {
    captured_ = true;
    platform::SetCapture(window);
    // The edge under the pointer is the bottom of the row above it.
    const std::int32_t edgeRow =
        rpRowFromY(instance, instance.view.vScrollPos + y - 3 - (instance.detail ? instance.detail->top : 0));
    BeginRowResize(y, edgeRow >= 0 ? edgeRow : row - 1);
  } else if (!stopped && !captured_ && IsMarginDrag(instance)) {
    captured_ = true;  // the margin is set where the button goes up; a line follows the mouse meanwhile
    platform::SetCapture(window);
    BeginTrackLine(x, y);
  } else if (!stopped && !captured_ && mode != PointerMode::None && mode <= PointerMode::Drag &&
             rpPointerObject(instance) != nullptr) {
    captured_ = true;
    platform::SetCapture(window);
    BeginObjectDrag(x, y, row - 1);
  }
  // A press elsewhere draws a cell range when selection by mouse is on; any other press ends the selection.
  if (!captured_ && instance.state.Has(State::SelectedMouse) && rpPointerMode(instance) == PointerMode::None) {
    rpSelectionBegin(instance, x, y);
    captured_ = selectionDrag_ = true;
    platform::SetCapture(window);
  }
  // A press on a column heading keeps the selection: the heading selects its column with it.
  const bool headingPress = pressedButton_ == nullptr && grid != nullptr && instance.gridLayout.get() == grid &&
                            grid->grabbed >= 0 && grid->heading;
  if (!selectionDrag_ && !headingPress) rpClearSelection(instance);

  // Tree presentations: a press that did not move the cell selects the node under it.
  if (instance.treeNodes && presentation_ != nullptr && !stopped) {
    if (cellChanged && instance.treeNodes->Selected() != nullptr) {
      instance.treeNodes->ClearSelection();
      Repaint(instance, window);
      if (!alive()) return 0;
    } else if (!cellChanged) {
      const RPTreeNode* node = instance.treeNodes->NodeAtY(instance, y);
      if (node != nullptr && node != instance.treeNodes->Selected()) {
        const std::int32_t nodeRow = node->row;
        const std::int32_t level = node->level;
        if (presentation_->SelectTreeNode(nodeRow + 1, level + 1, true) == 1 && alive()) Repaint(instance, window);
        if (!alive()) return 0;
      }
    }
  }
  pressing_ = false;
  return 0;
}

platform::LResult RPRecordpaneCtrl::OnLButtonDblClk(int x, int y) {
  RPInstance& instance = *instance_;
  const platform::Hwnd window = window_;
  if (!instance.table) return 0;
  const RPRowColHit hit = rpHitTestRowCol(instance, x, y, false);
  RPObjectRecord* object = hit.object;
  if (object == nullptr) {
    RPHitResult objectHit;
    rpHitTest(instance, x, y, objectHit);
    object = objectHit.object;
  }
  const std::int32_t row = hit.row;
  if (Enabled(instance, FirstMaskBit::DoubleClicked)) {
    const std::int32_t eventRow = row >= 1 && row <= RowCount(instance) ? row : 0;
    const std::int32_t answer =
        NotifyHost(instance, HostEvent::DoubleClicked, {x, y, eventRow, EventObjectRef(instance, object, eventRow)});
    if (rpCtrlFromWindow(window) != this || answer != 0) return 0;
  }
  // An OLE object that opens on a double click opens for editing.
  if (object != nullptr && object->kind == ObjectKind::Ole && object->part != nullptr &&
      object->KindPart<RPOlePart>().activation == 1 && instance.presentation != nullptr) {
    instance.presentation->OleWindowRect(object);
    if (rpCtrlFromWindow(window) != this) return 0;
  }
  // A table blob opens the row's document in its editor.
  if (object != nullptr && object->kind == ObjectKind::TableBlob && row >= 1 && row <= RowCount(instance)) {
    rpTableBlobOpen(instance, *object, row - 1);
    if (rpCtrlFromWindow(window) != this) return 0;
  }
  if (!instance.state.Has(State::PrintPreview) && presentation_ != nullptr && row >= 1 && row <= RowCount(instance) &&
      hit.object != nullptr && hit.object->kind == ObjectKind::Column && hit.object->part != nullptr) {
    const RPColumnPart& part = hit.object->KindPart<RPColumnPart>();
    if (instance.table->currentRow == row - 1 && instance.table->currentColumn == part.column) {
      RunCurrentEditStyle(*presentation_, part, x, y);
      if (rpCtrlFromWindow(window) != this) return 0;
    }
  }
  instance.hitRow = -1;
  instance.hitObject = nullptr;
  return 0;
}

platform::LResult RPRecordpaneCtrl::OnMouseMove(int x, int y) {
  if (captured_ && !leftButtonDown_) {
    // The release was lost: a grid column drag ends where the mouse is now; the others end without applying.
    platform::ReleaseCapture();
    captured_ = false;
    EndGridColumnDrag(x);
    if (rpCtrlFromWindow(window_) != this) return 0;
    StopAutoScroll();
    rowResize_.reset();
    selectionDrag_ = false;
    objectDrag_.reset();
    if (std::exchange(splitDrag_, false)) RPScrollService(*instance_).TrackSplit(0, true);
    rpSetPointerMode(*instance_, PointerMode::None, nullptr);
    rpRenderer(*instance_)->Invalidate(window_, nullptr, false);
    return 0;
  }
  std::int32_t answer = 0;
  if (!FollowMouse(x, y, answer)) return answer;
  if (captured_ && instance_->gridLayout && instance_->gridLayout->pressed && presentation_ != nullptr) {
    presentation_->GridColumnDrag(x, 0);
    return answer;
  }
  if (captured_ && splitDrag_) {
    RPScrollService(*instance_).TrackSplit(x, false);
    return answer;
  }
  if (captured_ && selectionDrag_) {
    rpSelectionExtend(*instance_, x, y);
    return answer;
  }
  if (captured_ && instance_->style.Has(InstanceStyle::DragMode)) {
    // The row under the mouse becomes current.
    if (y >= 0 && y <= instance_->view.clientHeight && instance_->table) {
      const RPRowColHit hit = rpHitTestRowCol(*instance_, x, y, false);
      if (hit.row != 0) RPScrollService(*instance_).ScrollToRow(hit.row);
    }
    return answer;
  }
  if (captured_ && rowResize_) {
    TrackRowResize(y);
    return answer;
  }
  if (captured_ && IsMarginDrag(*instance_)) {
    const bool vertical = rpLayoutState(*instance_).pointerMode <= 12;
    if (!rpTrackLineShown(*instance_) || rpTrackLinePosition(*instance_) != (vertical ? x : y)) MoveTrackLine(x, y);
    return answer;
  }
  if (captured_ && objectDrag_) {
    TrackObjectDrag(x, y);
    return answer;
  }
  if (!captured_) rpUpdateMousePointer(*instance_, x, y);
  return answer;
}

platform::LResult RPRecordpaneCtrl::OnLButtonUp(int x, int y) {
  RPInstance& instance = *instance_;
  const platform::Hwnd window = window_;
  auto alive = [&] { return rpCtrlFromWindow(window) == this; };
  if (!captured_) rpUpdateMousePointer(instance, x, y);
  RPHitResult hit;
  rpHitTest(instance, x, y, hit);
  if (RPObjectRecord* button = pressedButton_; button != nullptr) {
    const std::int32_t buttonRow = pressedButtonRow_;
    pressedButton_ = nullptr;
    pressedButtonRow_ = -1;
    pressedButtonShown_ = false;
    const bool preview = instance.state.Has(State::PrintPreview);
    if (hit.object == button && hit.row == buttonRow &&
        (!preview || instance.state3.Has(State3::PrintPreviewButtons)) && button->part != nullptr) {
      const RPButtonPart& part = button->KindPart<RPButtonPart>();
      instance.evaluationRow = std::max(buttonRow, 0);
      const std::int32_t action = part.action ? rpEvalNumAttr(instance, part.action.get()) : 0;
      if (part.enabled != 0) {
        PerformButtonAction(*button, action, buttonRow, button->band == instance.detail.get(),
                            part.suppressEvents != 0);
      }
      if (!alive()) return 0;
    } else {
      instance.hitRow = -1;
    }
    Repaint(instance, window);
    if (!alive()) return 0;
  }
  std::int32_t answer = 0;
  if (Enabled(instance, FirstMaskBit::LButtonUp)) {
    const std::int32_t row = hit.row >= 0 ? hit.row + 1 : 0;
    answer = NotifyHost(instance, HostEvent::LButtonUp, {x, y, row, EventObjectRef(instance, hit.object, row)});
    if (!alive()) return 0;
    if (answer != 0) {
      if (captured_) {
        platform::ReleaseCapture();
        captured_ = false;
        rowResize_.reset();
        objectDrag_.reset();
        selectionDrag_ = false;
        if (std::exchange(splitDrag_, false)) RPScrollService(instance).TrackSplit(0, true);
      }
      return answer;
    }
  }
  const bool wasCaptured = captured_;
  if (captured_) {
    platform::ReleaseCapture();
    captured_ = false;
    if (instance.gridLayout && instance.gridLayout->pressed) {
      EndGridColumnDrag(x);
      if (!alive()) return 0;
    } else if (std::exchange(splitDrag_, false)) {
      // The split moves to the release, inside the window or not.
      RPScrollService scroll(instance);
      scroll.TrackSplit(0, true);
      scroll.SetSplit(x);
    } else if (rowResize_) {
      EndRowResize(y);
    } else if (objectDrag_) {
      TrackObjectDrag(x, y);
      EndObjectDrag();
    } else if (IsMarginDrag(instance)) {
      rpTrackLineEnd(instance);
      rpSetMarginFromDrag(instance, x, y);
      rpLayoutState(instance).pointerMode = 0;
    }
    if (std::exchange(selectionDrag_, false)) {
      rpSelectionExtend(instance, x, y);
      rpSelectionEnd(instance);
    }
    if (!alive()) return 0;
    StopAutoScroll();
    // A drop-down child reports the end of the move with its pick below.
    if (instance.style.Has(InstanceStyle::DragMode) && !instance.style.Has(InstanceStyle::DropDownChild)) {
      NotifyHost(instance, HostEvent::ScrollEnded);
      if (!alive()) return 0;
    }
  }
  // A drop-down child's window ends the pick.
  if (instance.style.Has(InstanceStyle::DropDownChild)) rpDropDownChildReleased(instance, x, y);
  // A click beside the object edited in place ends its editing.
  if (!wasCaptured && alive() && rpOleHasActiveObject(instance) && rpOleIsOutsideActive(instance, x, y)) {
    rpOleDeactivate(instance, false, {});
  }
  return 0;
}

void RPRecordpaneCtrl::EndGridColumnDrag(int x) {
  RPGridLayout* grid = instance_->gridLayout.get();
  if (grid == nullptr || !grid->pressed || presentation_ == nullptr) return;
  grid->pressed = false;
  presentation_->GridColumnDrag(x, 1);
  presentation_->GridDragEnd();
  if (rpCtrlFromWindow(window_) == this && instance_->gridLayout.get() == grid) grid->ResetState();
}

void RPRecordpaneCtrl::StopAutoScroll() {
  if (autoScrollTimer_ == 0) return;
  platform::KillTimer(window_, autoScrollTimer_);
  autoScrollTimer_ = 0;
}

void RPRecordpaneCtrl::OnAutoScrollTimer() {
  RPInstance& instance = *instance_;
  if (!instance.table) return;
  const platform::Point point = platform::ScreenToClient(window_, platform::GetCursorPos());
  const std::int32_t current = instance.table->currentRow;
  // Rows count from 1 for the scroll command: the row above the current one is `current`, the one below current + 2.
  if (point.y < 0 && current > 0) {
    RPScrollService(instance).ScrollToRow(current);
  } else if (point.y > instance.view.clientHeight && current >= 0 && current < RowCount(instance) - 1) {
    RPScrollService(instance).ScrollToRow(current + 2);
  }
}

platform::LResult RPRecordpaneCtrl::OnRButton(std::uint16_t event, int x, int y) {
  RPInstance& instance = *instance_;
  if (!instance.table) return 0;
  const RPRowColHit rowHit = rpHitTestRowCol(instance, x, y, false);
  RPObjectRecord* object = rowHit.object;
  std::int32_t row = rowHit.row;
  if (object == nullptr) {
    RPHitResult hit;
    rpHitTest(instance, x, y, hit);
    object = hit.object;
    if (hit.object != nullptr && hit.band != instance.detail.get()) row = 0;
  }
  SetClicked(row, object);
  const std::int32_t eventRow = row >= 1 && row <= RowCount(instance) ? row : 0;
  const std::int32_t answer =
      NotifyHost(instance, event, RPEventArgs{x, y, eventRow, EventObjectRef(instance, object, eventRow)});
  instance.hitRow = -1;
  instance.hitObject = nullptr;
  return answer;
}

}  // namespace rp
