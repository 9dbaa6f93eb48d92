// The dispatcher of the control window: the standard window messages and the control's message interface.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/control/cell_selection.h"
#include "engine/control/control_catch_up.h"
#include "engine/control/control_sites.h"
#include "engine/control/drop_down_service.h"
#include "engine/control/edit_service.h"
#include "engine/control/engine_startup.h"
#include "engine/control/host_text.h"
#include "engine/control/instance_lifecycle.h"
#include "engine/control/object_ref.h"
#include "engine/control/ole_objects.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/control/win_proc.h"
#include "engine/core/dependencies.h"
#include "engine/core/edit_record.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/keyword_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/recovery.h"
#include "engine/core/save_as_request.h"
#include "engine/data/data_buffer.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/regroup.h"
#include "engine/data/row_sort.h"
#include "engine/data/sort_filter.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/graph_cache.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/objects/picture_store.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/print_document.h"
#include "engine/paint/screen_renderer.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/mask_edit_control.h"
#include "platform/richtext/rich_edit_control.h"
#include "platform/text/font.h"
#include "platform/window/clock.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "recordpane/import.h"
#include "recordpane/messages.h"
#include "recordpane/window.h"
#include "runtime/settings/settings.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using platform::LParam;
using platform::LResult;
using platform::WParam;

// The answer of a message that nothing here can carry out (a custom message number the control does not know, a
// close while an OLE object is active in place, the accept of a text without a table): a refusal, never a
// success.
constexpr LResult kNotBuilt = -1;

constexpr LResult kNoInstance = -5;

// The signed 16-bit x and y of a mouse message.
int SignedLoWord(LParam lParam) {
  return static_cast<std::int16_t>(platform::LoWord(static_cast<std::uintptr_t>(lParam)));
}
int SignedHiWord(LParam lParam) {
  return static_cast<std::int16_t>(platform::HiWord(static_cast<std::uintptr_t>(lParam)));
}

// WM_GETDLGCODE: arrows, Tab and all keys reach the control inside dialogs.
constexpr LResult kDialogCodes = platform::DLGC_WANTARROWS | platform::DLGC_WANTTAB | platform::DLGC_WANTALLKEYS;

// The table column bound to a clicked object, or null.
const RPColumnDef* ClickedColumn(const RPInstance& instance, const RPObjectRecord* object) {
  if (object == nullptr || !instance.table) {
    return nullptr;
  }
  for (const RPColumnDef& column : instance.table->columns) {
    if (column.columnObject == object) {
      return &column;
    }
  }
  return nullptr;
}

bool OleActiveInPlace(const RPInstance& instance) {
  return instance.state2.Has(State2::OleActiveInPlace);
}

// The message's lParam as a text pointer.
const char16_t* TextParam(LParam lParam) {
  return reinterpret_cast<const char16_t*>(lParam);
}

// The message's lParam as a text, or nothing for 0 (the operation then asks the user through its dialog).
std::optional<std::u16string_view> OptionalText(LParam lParam) {
  const char16_t* text = TextParam(lParam);
  return text != nullptr ? std::optional<std::u16string_view>(text) : std::nullopt;
}

}  // namespace

std::optional<LResult> RPRecordpaneCtrl::RowMessage(RPRecordpane& presentation, unsigned message, WParam wParam,
                                                    LParam lParam) {
  switch (message) {
    case RPM_RECALC:
      presentation.Rebuild();
      RPScrollService(*instance_).UpdateScrollBars();
      return 0;
    case RPM_SCROLLTOROW:
    case RPM_ROWDOWN:
    case RPM_ROWUP:
    case RPM_PAGEDOWN:
    case RPM_PAGEUP:
      // lParam: the 1-based row of a scroll to row.
      return RPScrollService(*instance_).CommandForMessage(message, static_cast<std::int32_t>(lParam));
    case RPM_SCROLLBY:
    case RPM_SCROLLBY + 1:
    case RPM_SCROLLBY + 2:
    case RPM_SCROLLBY + 3:
    case RPM_SCROLLBYARG:
      // wParam: the column of a move to a column.
      return RPScrollService(*instance_).CommandForMessage(message, static_cast<std::int32_t>(wParam));
    case RPM_DELETEROW: {
      // At the outermost level the rows are laid out when next read, as after an insert; inside another operation
      // at once: that operation goes on reading them.
      if (!RowsMayWait()) {
        const int result = presentation.DeleteRow(static_cast<std::int32_t>(lParam), 0);
        RowsReshaped();
        return result;
      }
      struct Waiting {
        bool& flag;
        explicit Waiting(bool& f) : flag(f) { flag = true; }
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;
        ~Waiting() { flag = false; }
      };
      const Waiting waiting(rowsMayWait_);
      const int result = presentation.DeleteRow(static_cast<std::int32_t>(lParam), 0);
      rowsReshapePending_ = true;
      return result;
    }
    case RPM_SORT:
      return rpSortPrimaryAndRedraw(*instance_);
    case RPM_RETRIEVE:
      // wParam: redraw after the retrieve; lParam: the engine's own argument list, or 0 for none.
      return rpRetrieveCode(presentation.Retrieve(wParam != 0, reinterpret_cast<const RPRetrieveArgValues*>(lParam)));
    case RPM_UPDATE:
      // wParam: accept the pending edit text first; lParam: reset the row and item statuses afterwards.
      return rpUpdateCode(presentation.Update(wParam != 0, lParam != 0));
    case RPM_FILTER:
      return presentation.Filter();
    case RPM_INSERTROW: {
      const std::int32_t row = presentation.InsertRow(static_cast<std::int32_t>(lParam), 0, 0);
      // Inside another operation (a host event's insert) the rows are laid out at once: that operation goes on
      // reading them.
      if (instance_->recoveryDepth > 1) {
        RowsReshaped();
      } else {
        rowsReshapePending_ = true;
      }
      return row;
    }
    case RPM_GETROW:
      return presentation.GetCurrentRow();
    case RPM_GETCOLUMN:
      return presentation.GetCurrentCol(static_cast<int>(wParam));
    case RPM_ROWCOUNT:
      return presentation.RowCount();
    case RPM_DELETEDCOUNT:
      return presentation.DeletedCount();
    case RPM_FILTEREDCOUNT:
      return presentation.FilteredCount();
    case RPM_MODIFIEDCOUNT:
      return presentation.ModifiedCount();
    case RPM_RESETROWS:
      return presentation.ResetRowManager();
    case RPM_ISROWSELECTED:
      return presentation.IsRowSelected(static_cast<std::int32_t>(lParam));
    case RPM_GETSELECTEDROW: {
      const auto after = static_cast<std::int32_t>(std::max<LParam>(lParam, 0));
      return after > presentation.RowCount() ? 0 : presentation.GetSelectedRow(after + 1);
    }
    case RPM_SELECTROW:
      return static_cast<std::int16_t>(presentation.SelectRow(static_cast<int>(lParam), wParam != 0, true));
    case RPM_GETCOLUMNVALUE:
      return static_cast<std::int16_t>(presentation.GetColumnEditStyleCode(static_cast<int>(wParam)));
    case RPM_SETCOLUMN:
      return presentation.SetCurrentColumn(static_cast<int>(wParam), static_cast<std::int32_t>(lParam), 0);
    case RPM_SETCOLUMNCODE:
      return static_cast<std::int16_t>(presentation.SetColumnCode(static_cast<int>(wParam), static_cast<int>(lParam)));
    case RPM_SETROWINDICATOR:
      return static_cast<std::int16_t>(
          presentation.SetRowIndicator(static_cast<std::int32_t>(wParam), static_cast<std::intptr_t>(lParam), nullptr));
    case RPM_GETCOLUMNBYNAME: {
      const int column = TextParam(lParam) != nullptr ? presentation.GetColumnNumber(TextParam(lParam)) : 0;
      return column > 0 ? column : 0;
    }
    default:
      return std::nullopt;
  }
}

void RPRecordpaneCtrl::RowsReshaped() {
  if (IsLiveInstance(instance_)) {
    rpComputeVisibleRows(*instance_);
    RPScrollService(*instance_).UpdateScrollBars();
  }
}

bool RPRecordpaneCtrl::RowsMayWait() const {
  return instance_->recoveryDepth <= 1 && instance_->tree == nullptr && !instance_->state.Has(State::PrintPreview) &&
         !instance_->state2.Has(State2::HasNestedReports) && !instance_->state2.Has(State2::NestedChildInstance);
}

bool RPRecordpaneCtrl::LeavesRowsWaiting(unsigned message, WParam wParam) const {
  switch (message) {
    case platform::WM_DESTROY:
    case RPM_INSERTROW:
      return true;
    case platform::WM_COMMAND: {
      // The in-place editor telling of the text that the control itself gives it, which nothing answers.
      const unsigned code = platform::HiWord(static_cast<std::uintptr_t>(wParam));
      return instance_->state.Has(State::SettingEditText) &&
             (code == platform::EN_CHANGE || code == platform::EN_UPDATE || code == platform::EN_MAXTEXT);
    }
    case RPM_DELETEROW:
      // A delete that may leave the rows to the next reader does not read them itself.
      return RowsMayWait();
    default:
      return false;
  }
}

bool RPRecordpaneCtrl::RowsWait(bool regroup) {
  // An operation that a host event started inside the delete goes on reading the rows.
  if (!rowsMayWait_ || instance_->recoveryDepth > 1) return false;
  rowsReshapePending_ = true;
  regroupPending_ = regroupPending_ || regroup;
  rpInvalidateLayout(*instance_);
  // Meanwhile the rows on screen stay among the rows that are left.
  if (RPTableRecord* table = instance_->table.get(); table != nullptr && table->primary != nullptr) {
    table->lastRowOnScreen = std::min(table->lastRowOnScreen, table->primary->RowCount() - 1);
    table->firstRowOnScreen = std::min(table->firstRowOnScreen, table->lastRowOnScreen);
  }
  if (RPRenderingEngine* engine = rpRenderer(*instance_); engine != nullptr && window_) {
    engine->Invalidate(window_, nullptr, true);
  }
  return true;
}

void RPRecordpaneCtrl::CatchUpInsertedRows() {
  if (!rowsReshapePending_) return;
  rowsReshapePending_ = false;
  if (std::exchange(regroupPending_, false)) {
    rpRegroupNow(*instance_);
    rpInvalidateLayout(*instance_);
  }
  RowsReshaped();
}

void rpCatchUpControl(RPInstance& instance) {
  // While redraw is off the host makes a burst of changes, each export of which would lay the rows out again: they
  // wait for redraw to come back, which is a message.
  if (instance.control && !instance.state.Has(State::RedrawOff)) instance.control->CatchUpInsertedRows();
}

LResult RPRecordpaneCtrl::Default(unsigned message, WParam wParam, LParam lParam) {
  return platform::DefWindowProc(window_, message, wParam, lParam);
}

LResult RPRecordpaneCtrl::HostEventOrDefault(std::uint16_t event, unsigned message, WParam wParam, LParam lParam) {
  const platform::Hwnd window = window_;
  const std::int32_t answer = NotifyHost(*instance_, event, RPEventArgs{});
  return answer != 0 ? answer : platform::DefWindowProc(window, message, wParam, lParam);
}

LResult RPRecordpaneCtrl::OnDestroy(unsigned message, WParam wParam, LParam lParam) {
  // Nothing of this object is used after the instance is destroyed: the window handle is kept aside.
  const platform::Hwnd window = window_;
  guard_ = true;
  DestroyChild();
  OnDestroyEditor();
  rpDestroyInstance(*instance_);
  return platform::DefWindowProc(window, message, wParam, lParam);
}

void RPRecordpaneCtrl::OnDestroyEditor() {
  for (const RPEditRecord& record : instance_->editRecords) {
    if (platform::MaskEditCalendar(record.editor)) platform::SendMessage(record.editor, platform::kMaskEditClosePopup);
  }
}

LResult RPRecordpaneCtrl::OnPaint() {
  // While a job prints, its page stands in the view: the window keeps the bars it had.
  if (!instance_->state.Has(State::Printing)) RPScrollService(*instance_).UpdateScrollBars();
  Paint(nullptr, nullptr);
  return 0;
}

void RPRecordpaneCtrl::CatchUpPendingRecompute() {
  if (instance_->state.Has(State::RecomputePending)) {
    rpRecomputeAndRepaint(*instance_);
  }
}

LResult RPRecordpaneCtrl::OnSetRedraw(WParam wParam, LParam lParam) {
  const LResult result = Default(platform::WM_SETREDRAW, wParam, lParam);
  if (wParam == 0) {
    instance_->state.Set(State::RedrawOff);
    return result;
  }
  instance_->state.Clear(State::RedrawOff);
  // The child windows (editor, lists, bars) show what changed while drawing was off.
  if (RPRenderingEngine* engine = rpRenderer(*instance_)) {
    for (platform::Hwnd child = platform::GetWindow(window_, platform::GW_CHILD); child;
         child = platform::GetWindow(child, platform::GW_HWNDNEXT)) {
      engine->Invalidate(child, nullptr, true);
    }
  }
  CatchUpPendingRecompute();
  if (instance_->state.Has(State::LayoutPending)) {
    // The layout is marked out of date; the visible rows lay it out again as they are computed.
    if (presentation_ != nullptr) presentation_->InvalidateLayout();
    rpComputeVisibleRows(*instance_);
    RPScrollService(*instance_).UpdateScrollBars();
  }
  return result;
}

LResult RPRecordpaneCtrl::OnPrint(WParam wParam) {
  if (instance_->presentationStyle == PresentationStyle::RichText) {
    return Default(platform::WM_PRINT, wParam, 0);
  }
  // The device context of the message, over the whole client area whatever the control's size.
  auto* dc = reinterpret_cast<platform::DeviceContext*>(wParam);
  if (dc == nullptr) {
    return 0;
  }
  const platform::Rect client = platform::GetClientRect(window_);
  Paint(dc, &client);
  return 0;
}

LResult RPRecordpaneCtrl::OnKeyDownMessage(WParam wParam, LParam lParam) {
  unsigned shift = 0;
  if (platform::GetKeyState(platform::VK_SHIFT) < 0) {
    shift |= 1;
  }
  if (platform::GetKeyState(platform::VK_CONTROL) < 0) {
    shift |= 2;
  }
  if (Enabled(*instance_, FirstMaskBit::KeyDown)) {
    lastKey_ = static_cast<unsigned>(wParam);
    lastShift_ = shift;
    if (NotifyHost(*instance_, HostEvent::KeyDown,
                   {static_cast<std::intptr_t>(wParam), static_cast<std::intptr_t>(shift)}) != 0) {
      CancelHoverTimer();
      return 1;
    }
  }
  const LResult result = OnKeyDown(static_cast<unsigned>(wParam));
  if (rpCtrlFromWindow(window_) == this) {
    CancelHoverTimer();
  }
  return result;
}

LResult RPRecordpaneCtrl::OnKeyDown(unsigned key) {
  const bool shift = platform::GetKeyState(platform::VK_SHIFT) < 0;
  const bool ctrl = platform::GetKeyState(platform::VK_CONTROL) < 0;
  const bool alt = platform::GetKeyState(platform::VK_MENU) < 0;
  RPScrollService scroll(*instance_);
  // A key that makes another cell current ends the cell selection, as every new current cell does.
  const auto move = [&] {
    const platform::Hwnd window = window_;
    const auto cell = [this] {
      const RPTableRecord* table = instance_->table.get();
      return table != nullptr ? std::pair{table->currentRow, table->currentColumn} : std::pair{-1, std::int16_t{0}};
    };
    const auto before = cell();
    const LResult result = scroll.OnKey(key, shift, ctrl, alt);
    if (rpCtrlFromWindow(window) == this && cell() != before) rpClearSelection(*instance_);
    return result;
  };
  switch (key) {
    case platform::VK_RETURN:
      if (Enabled(*instance_, FirstMaskBit::EnterKey) && NotifyHost(*instance_, HostEvent::LineBreakQuery) != 0) {
        return 1;
      }
      return move();
    case platform::VK_TAB:
    case platform::VK_PRIOR:
    case platform::VK_NEXT:
    case platform::VK_END:
    case platform::VK_HOME:
    case platform::VK_LEFT:
    case platform::VK_RIGHT:
    case platform::VK_UP:
    case platform::VK_DOWN: {
      // On a radio-button column Left and Right select the prior and next button; so do Up and Down when there
      // is only one row to move between.
      RPEditService* edit = presentation_ != nullptr ? presentation_->EditService() : nullptr;
      RPPaintService* paint = presentation_ != nullptr ? presentation_->PaintService() : nullptr;
      RPObjectRecord* column = edit != nullptr ? edit->CurrentColumn() : nullptr;
      const bool vertical = key == platform::VK_UP || key == platform::VK_DOWN;
      if (paint != nullptr && column != nullptr &&
          column->KindPart<RPColumnPart>().Style() == EditStyle::RadioButtons &&
          (key != platform::VK_TAB && key != platform::VK_PRIOR && key != platform::VK_NEXT &&
           key != platform::VK_END && key != platform::VK_HOME) &&
          (!vertical || rpTableRowCount(*instance_) == 1)) {
        const int request = key == platform::VK_LEFT || key == platform::VK_UP ? -1 : -2;
        paint->SelectRadioButton(request, request);
        return 0;
      }
      return move();
    }
    case platform::VK_ESCAPE:
      SendMessage(RPM_APPLYEDITTEXT, 0, 0);
      return 0;
    default:
      return 0;
  }
}

LResult RPRecordpaneCtrl::OnSystemCharacter(platform::Hwnd defaultWindow, WParam wParam, LParam lParam) {
  const platform::Hwnd window = window_;
  if (ActivateMnemonic(static_cast<char16_t>(wParam))) {
    if (rpCtrlFromWindow(window) == this) {
      CancelHoverTimer();
    }
    return 1;
  }
  if (rpCtrlFromWindow(window) != this) return 0;
  systemChar_ = static_cast<char16_t>(wParam);
  const std::int32_t answer = NotifyHost(*instance_, HostEvent::SystemKey);
  if (rpCtrlFromWindow(window) != this) return 0;
  LResult result = 0;
  if (answer != 0) {
    systemKeyHandled_ = true;
  } else {
    result = platform::DefWindowProc(defaultWindow, platform::WM_SYSCHAR, wParam, lParam);
    if (rpCtrlFromWindow(window) != this) return result;
  }
  systemChar_ = 0;
  CancelHoverTimer();
  return result;
}

LResult RPRecordpaneCtrl::OnTimerMessage(WParam wParam, LParam lParam) {
  const std::uintptr_t id = wParam;
  if (id >= kFirstObjectTimerId && instance_->pictures) {
    // An animated picture's tick: its entry is marked frame-due and the object redrawn, which shows the next frame.
    if (const RPObjectRecord* object = rpPictureStore(*instance_).OnTimer(window_, id)) {
      // The picture is redrawn wherever it stands on the screen.
      rpRedrawObject(*instance_, const_cast<RPObjectRecord*>(object), -1, true);
      return 0;
    }
  }
  if (id >= kFirstObjectTimerId && id < kFirstObjectTimerId + objectTimers_.size()) {
    platform::KillTimer(window_, id);
    RPObjectTimer& timer = objectTimers_[id - kFirstObjectTimerId];
    timer.fired = true;
    timer.redrawn = true;
    rpRedrawObject(*instance_, timer.object, timer.row, true);
    return 0;
  }
  if (instance_->state.Has(State::Printing)) {
    return Default(platform::WM_TIMER, wParam, lParam);
  }
  if (id == kAutoScrollTimerId && autoScrollTimer_ != 0) {
    OnAutoScrollTimer();
    return 0;
  }
  if (id == kObjectTimerId) {
    // The objects that show the clock are redrawn in every row, at most once per timer interval.
    const RPDependencyList& clock = rpDependencies(*instance_).time;
    const std::uint32_t now = platform::GetTickCount();
    if (!clock.empty() && static_cast<std::int32_t>(now - clockRedrawTick_) >= instance_->timerInterval) {
      clockRedrawTick_ = now;
      rpRedrawChangedItems(*instance_, clock, -1);
    }
  }
  return 0;
}

LResult RPRecordpaneCtrl::HandleMessage(unsigned message, WParam wParam, LParam lParam) {
  using namespace platform;
  if (!LeavesRowsWaiting(message, wParam)) CatchUpInsertedRows();
  if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE) {
    RelayToTooltip(message, wParam, lParam);
  }
  switch (message) {
    case WM_DESTROY:
      return OnDestroy(message, wParam, lParam);
    case WM_ACTIVATE:
      if (ChildStyle()) {
        return MA_NOACTIVATE;
      }
      if (OleActiveInPlace(*instance_)) {
        const bool active = wParam != 0 && HiWord(static_cast<std::uintptr_t>(lParam)) == 0;
        rpOleActivateInPlace(*instance_, active);
        NotifyHost(*instance_, active ? HostEvent::OleActivated : HostEvent::OleDeactivated);
      }
      return Default(message, wParam, lParam);
    case WM_PAINT:
      CatchUpPendingRecompute();
      if (instance_->presentationStyle == PresentationStyle::RichText) {
        return Default(message, wParam, lParam);
      }
      return OnPaint();
    case WM_PRINT:
    case WM_PRINTCLIENT:
      CatchUpPendingRecompute();
      return OnPrint(wParam);
    case WM_SETREDRAW:
      return OnSetRedraw(wParam, lParam);
    case WM_COMMAND:
      return OnEditorCommand(wParam, lParam);
    case WM_SETTINGCHANGE:
      // The scroll bars' corner box reads the system colour at each paint, so no drawing object is kept to drop:
      // only the settings are read again.
      runtime::shSettingsChanged();
      return Default(message, wParam, lParam);
    case WM_CLOSE:
      // Never reaches the default procedure, so it never destroys the window.
      if (instance_->state.Has(State::Printing)) {
        return 1;
      }
      // An object edited in place must end first; the window stays when it cannot end now.
      return OleActiveInPlace(*instance_) && !rpOleDeactivate(*instance_, false, window_) ? 1 : 0;
    case WM_QUERYENDSESSION:
      if (instance_->state.Has(State::Printing)) {
        return 0;
      }
      return !OleActiveInPlace(*instance_) || rpOleDeactivate(*instance_, false, window_) ? 1 : 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SHOWWINDOW:
      if (wParam == 0) {
        if (instance_->table) {
          instance_->table->firstRowOnScreen = -1;
          instance_->table->lastRowOnScreen = -1;
        }
      } else {
        instance_->state.Clear(State::RedrawOff);
      }
      return Default(message, wParam, lParam);
    case WM_CANCELMODE:
      if (captured_) {
        ReleaseCapture();
        captured_ = false;
      }
      return 0;
    case WM_MOUSEACTIVATE: {
      if (ChildStyle()) {
        return MA_NOACTIVATE;
      }
      const int hit = static_cast<int>(LoWord(static_cast<std::uintptr_t>(lParam)));
      if (hit == HTHSCROLL || hit == HTVSCROLL) {
        guard_ = true;
      }
      if (const Hwnd focus = GetFocus()) {
        PostMessage(focus, WM_USER + 346, 0, 0);
      }
      const Hwnd window = window_;
      SetFocus(window);
      const LResult result = DefWindowProc(window, message, wParam, lParam);
      guard_ = false;
      return result;
    }
    case WM_NCHITTEST:
      return HostEventOrDefault(static_cast<std::uint16_t>(HostEvent::HitTest), message, wParam, lParam);
    case WM_GETDLGCODE:
      return kDialogCodes;
    case WM_NCLBUTTONDOWN:
      return HostEventOrDefault(static_cast<std::uint16_t>(HostEvent::NcLButtonDown), message, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
      return HostEventOrDefault(static_cast<std::uint16_t>(HostEvent::NcLButtonDblClk), message, wParam, lParam);
    case WM_NCRBUTTONDOWN:
      return HostEventOrDefault(static_cast<std::uint16_t>(HostEvent::NcRButtonDown), message, wParam, lParam);
    case WM_KEYDOWN:
      return OnKeyDownMessage(wParam, lParam);
    case WM_SYSCHAR:
      return OnSystemCharacter(window_, wParam, lParam);
    case WM_SYSCOMMAND:
      if (systemKeyHandled_) {
        systemKeyHandled_ = false;
        return 0;
      }
      return Default(message, wParam, lParam);
    case WM_TIMER:
      return OnTimerMessage(wParam, lParam);
    case WM_LBUTTONDOWN: {
      leftButtonDown_ = true;
      const Hwnd window = window_;
      const LResult result = OnLButtonDown(SignedLoWord(lParam), SignedHiWord(lParam));
      if (rpCtrlFromWindow(window) == this) {
        rpRenderer(*instance_)->Update(window);
        CancelHoverTimer();
      }
      return result;
    }
    case WM_LBUTTONUP:
      leftButtonDown_ = false;
      return OnLButtonUp(SignedLoWord(lParam), SignedHiWord(lParam));
    case WM_LBUTTONDBLCLK: {
      const Hwnd window = window_;
      const LResult result = OnLButtonDblClk(SignedLoWord(lParam), SignedHiWord(lParam));
      if (rpCtrlFromWindow(window) == this) CancelHoverTimer();
      return result;
    }
    case WM_MBUTTONDOWN:
      CancelHoverTimer();
      return 0;
    case WM_MBUTTONUP:
      return 0;
    case WM_RBUTTONDOWN:
      if (Enabled(*instance_, FirstMaskBit::RButtonDown)) {
        return OnRButton(static_cast<std::uint16_t>(HostEvent::RButtonDown), SignedLoWord(lParam),
                         SignedHiWord(lParam));
      }
      SetClicked(-1, nullptr);
      return 0;
    case WM_RBUTTONUP: {
      if (!Enabled(*instance_, FirstMaskBit::RButtonUp)) {
        SetClicked(-1, nullptr);
        return Default(message, wParam, lParam);
      }
      const Hwnd window = window_;
      const LResult answer =
          OnRButton(static_cast<std::uint16_t>(HostEvent::RButtonUp), SignedLoWord(lParam), SignedHiWord(lParam));
      return answer != 0 || rpCtrlFromWindow(window) != this ? answer : Default(message, wParam, lParam);
    }
    case WM_RBUTTONDBLCLK: {
      LResult answer = 0;
      const Hwnd window = window_;
      if (Enabled(*instance_, FirstMaskBit::RButtonDblClk)) {
        answer =
            OnRButton(static_cast<std::uint16_t>(HostEvent::RButtonDblClk), SignedLoWord(lParam), SignedHiWord(lParam));
      } else {
        SetClicked(-1, nullptr);
      }
      if (rpCtrlFromWindow(window) == this) CancelHoverTimer();
      return answer;
    }
    case WM_SETFOCUS:
      return OnSetFocus(Hwnd::FromParam(static_cast<std::uintptr_t>(wParam)));
    case WM_KILLFOCUS:
      return OnKillFocus(Hwnd::FromParam(static_cast<std::uintptr_t>(wParam)));
    case WM_MOUSEWHEEL:
      return OnMouseWheel(wParam, lParam);
    case WM_VSCROLL:
    case WM_HSCROLL: {
      // The low word of wParam is the scroll code, the high word the thumb position, lParam the scroll-bar child
      // (0 for the window's own bar). The absolute position code takes its 32-bit position from lParam instead.
      const unsigned code = LoWord(wParam);
      const bool absolute = code == kScrollToPosition;
      const Hwnd bar = absolute ? Hwnd() : Hwnd::FromParam(static_cast<std::uintptr_t>(lParam));
      const auto position = absolute ? static_cast<std::int32_t>(lParam) : static_cast<std::int32_t>(HiWord(wParam));
      RPScrollService scroll(*instance_);
      return message == WM_VSCROLL ? scroll.OnVScroll(bar, position, code) : scroll.OnHScroll(bar, position, code);
    }
    case WM_SIZE:
      return OnSize(static_cast<unsigned>(wParam), LoWord(static_cast<std::uintptr_t>(lParam)),
                    HiWord(static_cast<std::uintptr_t>(lParam)));
    case WM_MOUSEMOVE:
      if (hoverPending_) {
        return 0;  // the hover holds the pointer's place until input ends it
      }
      return OnMouseMove(SignedLoWord(lParam), SignedHiWord(lParam));
    case WM_CHAR:
      return OnChar(lParam, static_cast<char16_t>(wParam));
    case WM_MOVE:
      return OnMove();
    case WM_ENABLE:
      OnEnable(wParam != 0);
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
      auto* dc = reinterpret_cast<DeviceContext*>(wParam);
      const LResult answer =
          dc != nullptr ? OnCtlColor(Hwnd::FromParam(static_cast<std::uintptr_t>(lParam)), *dc, message) : 0;
      return answer != 0 ? answer : Default(message, wParam, lParam);
    }
    case WM_PALETTECHANGED:
      // A change the control caused itself is ignored; the control keeps no palette of its own to realise.
      return 0;
    case WM_USER + 1:
    case WM_USER + 278:
    case WM_USER + 279:
    case WM_USER + 280:
    case WM_USER + 281:
    case WM_USER + 282:
    case WM_USER + 283:
    case WM_USER + 284:
      return CustomMessage(message, wParam, lParam);
    default:
      if (message >= WM_USER + 285 && message <= WM_USER + 347) {
        return CustomMessage(message, wParam, lParam);
      }
      return Default(message, wParam, lParam);
  }
}

LResult RPRecordpaneCtrl::IsObjectNamed(LParam lParam) {
  const char16_t* name = TextParam(lParam);
  if (name == nullptr || !instance_->style.Has(InstanceStyle::DropDownChild)) {
    return 0;
  }
  if (!instance_->dropDownName.empty() && runtime::shCompareKeyword(instance_->dropDownName, name) == 0) return 1;
  const platform::Hwnd parent = platform::GetParent(window_);
  return parent ? platform::SendMessage(parent, RPM_ISOBJECTNAMED, 0, lParam) : 0;
}

LResult RPRecordpaneCtrl::CopyObjectText(WParam wParam, LParam lParam) {
  auto* buffer = reinterpret_cast<char16_t*>(lParam);
  const auto size = static_cast<std::size_t>(wParam);
  if (size > 0 && buffer != nullptr && !objectText_.empty()) {
    const std::size_t count = std::min(size - 1, objectText_.size());
    std::memcpy(buffer, objectText_.data(), count * sizeof(char16_t));
    buffer[count] = 0;
  }
  return objectCounter + 1;
}

LResult RPRecordpaneCtrl::CustomMessage(unsigned message, WParam wParam, LParam lParam) {
  if (RPRecordpane* presentation = instance_->presentation.get()) {
    if (const std::optional<LResult> answer = RowMessage(*presentation, message, wParam, lParam)) {
      return *answer;
    }
  }
  switch (message) {
    case RPM_SETSORT:
    case RPM_SETFILTER:
    case RPM_IMPORTFILE:
    case RPM_GETSQLSELECT:
    case RPM_NOOP316:
    case RPM_SETSQLSELECT:
    case RPM_RESELECTROW:
    case RPM_VALUETABLE:
    case RPM_SETCHARSIZE:
    case RPM_SETEVENTCALLBACK:
      return HandleMessageGroup(message, wParam, lParam);
    case RPM_GETCLICKEDCOLUMN: {
      const RPColumnDef* column = ClickedColumn(*instance_, clickedObject_);
      return column != nullptr ? static_cast<std::int16_t>(column->number) : 0;
    }
    case RPM_GETCLICKEDROW:
      return clickedRow_;
    case RPM_GETSYSKEY:
      return systemChar_;
    case RPM_ACCELERATOR: {
      const platform::Hwnd window = window_;
      const bool matched = ActivateMnemonic(static_cast<char16_t>(wParam));
      if (rpCtrlFromWindow(window) != this) {
        return matched ? 1 : 0;
      }
      systemKeyHandled_ = false;
      if (matched) {
        platform::SetFocus(window);
      }
      return matched ? 1 : 0;
    }
    case RPM_ISOBJECTNAMED:
      return IsObjectNamed(lParam);
    case RPM_QAHOOK:
      return QAHook(static_cast<int>(wParam));
    case RPM_GETTABLEWORD333:
      return rpTableColumnCount(*instance_);
    case RPM_GETTABLEWORD334:
      return rpTableRowCount(*instance_);
    case RPM_GETTEXT340:
      return CopyObjectText(wParam, lParam);
    case RPM_RESETTRANS:
      return OnResetTrans(lParam);
    case RPM_ISCHILDSTYLE:
      return instance_->style.Has(InstanceStyle::DropDownChild) ? 1 : 0;
    case RPM_ISCLICKEDFLAGCOLUMN: {
      const RPColumnDef* column = ClickedColumn(*instance_, clickedObject_);
      return column != nullptr && clickedObject_->kind == ObjectKind::Column &&
                     column->flagsA.Has(ColumnFlagA::BinaryHex)
                 ? 1
                 : 0;
    }
    case RPM_GETEDITHWND:
      return platform::IsWindow(instance_->edit.currentEditor)
                 ? static_cast<LResult>(instance_->edit.currentEditor.ToParam())
                 : 0;
    case RPM_APPLYEDITTEXT:
      if (const std::optional<std::u16string> text = rpCurrentItemEditText(*instance_)) {
        if (RPRecordpane* presentation = instance_->presentation.get()) presentation->SetEditText(*text);
        instance_->state.Clear(State::EditTextModified);
      }
      return 0;
    case RPM_CONTROLEVENT:
      // A table blob's container holds a changed document: the row takes it.
      rpOnControlEvent(*instance_, static_cast<std::uintptr_t>(lParam));
      return 0;
    case RPM_OLEDEACTIVATE:
      // The retry of a deactivation its server was too busy for; the window waiting for it closes after it.
      if (rpOleDeactivate(*instance_, true, {}) && lParam != 0) {
        platform::PostMessage(platform::Hwnd::FromParam(static_cast<std::uintptr_t>(lParam)), platform::WM_CLOSE);
      }
      return 0;
    case RPM_CANCELPRINT:
      return rpCancelPrint(*instance_);
    case RPM_PRINT: {
      // wParam 0x10: through the print proxy when window-less (with the print dialog otherwise); 0x1: the abort
      // dialog. lParam: the caller's paged device context, or 0.
      RPRecordpane* presentation = instance_->presentation.get();
      if (presentation == nullptr) return 0;
      const bool cancelDialog = (wParam & 0x1) != 0;
      auto* callerDc = reinterpret_cast<platform::DeviceContext*>(lParam);
      return (wParam & 0x10) != 0 ? presentation->PrintOrProxy(cancelDialog, callerDc)
                                  : presentation->Print(cancelDialog, callerDc);
    }
    case RPM_SAVEAS: {
      auto* block = reinterpret_cast<RPSaveAsBlock*>(lParam);
      RPSaveAsRequest request;
      if (block != nullptr) {
        const auto* name = reinterpret_cast<const char16_t*>(block->fileName);
        request.fileName.assign(name, std::find(name, name + std::size(block->fileName), u'\0'));
        request.type = block->type;
        request.encoding = block->encoding;
      } else {
        request.type = static_cast<std::int32_t>(wParam);
      }
      const bool onlyAsk = (request.encoding & kOnlyAskBit) != 0;
      const std::int32_t result = rpSaveAs(*instance_, request);
      if (block != nullptr && onlyAsk && result == 1) {
        const std::size_t length = std::min(request.fileName.size(), std::size(block->fileName) - 1);
        std::copy_n(request.fileName.begin(), length, reinterpret_cast<char16_t*>(block->fileName));
        block->fileName[length] = 0;
        block->type = request.type;
        block->encoding = request.encoding;
      }
      return result;
    }
    case RPM_GETGRAPH: {
      // lParam: the name of a graph object; the answer is its graph, built first when it has none.
      const char16_t* name = TextParam(lParam);
      return name != nullptr ? static_cast<LResult>(rpNamedGraph(*instance_, name)) : 0;
    }
    case RPM_ACCEPTTEXT: {
      // lParam: a text to accept in place of the editor's (0: the editor's); wParam: the drop-down entry.
      RPTable* table = instance_->presentation ? instance_->presentation->Table() : nullptr;
      if (table == nullptr) return kNotBuilt;
      const char16_t* given = TextParam(lParam);
      return rpAcceptCode(table->AcceptText(given != nullptr ? std::optional<std::u16string>(given) : std::nullopt,
                                            static_cast<int>(wParam)));
    }
    case RPM_PRINTCHECKED:
      // The host library's print check always allows printing here; the print's own answer is not passed on.
      if (instance_->state2.Has(State2::NestedChildInstance)) return -1;
      rpPrint(*instance_, (wParam & 0x1) != 0, reinterpret_cast<platform::DeviceContext*>(lParam), false);
      return 0;
    case platform::WM_USER + 307:
    case platform::WM_USER + 308:
    case platform::WM_USER + 343:
    case platform::WM_USER + 344:
    case platform::WM_USER + 345:
    case platform::WM_USER + 346:
      return Default(message, wParam, lParam);
    default:
      return kNotBuilt;
  }
}

LResult RPRecordpaneCtrl::OnChildAtEndOfRows(bool prior) {
  RPInstance& instance = *instance_;
  const int edge = RPScrollService(instance).Command(prior ? ScrollCommand::PriorColumn : ScrollCommand::NextColumn);
  if (!IsLiveInstance(&instance)) return 0;
  const std::int32_t rows = instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
  if (edge == 0 && rows > 0) return 0;
  if (Enabled(instance, SecondMaskBit::ScrollNotifications)) NotifyHost(instance, HostEvent::NoNextCell);
  return 1;
}

LResult RPRecordpaneCtrl::OnEditorCommand(WParam wParam, LParam lParam) {
  const unsigned code = platform::HiWord(static_cast<std::uintptr_t>(wParam));
  if (code == static_cast<unsigned>(HostEvent::NoPriorLine) || code == static_cast<unsigned>(HostEvent::NoNextLine)) {
    return OnChildAtEndOfRows(code == static_cast<unsigned>(HostEvent::NoPriorLine));
  }
  const platform::Hwnd editor = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(lParam));
  RPEditService* service = instance_->presentation ? instance_->presentation->EditService() : nullptr;
  if (service == nullptr || !editor) return 0;
  RPInstance& instance = *instance_;
  if (code == platform::EN_CHANGE && editor == instance.edit.currentEditor &&
      !instance.state.Has(State::SettingEditText)) {
    // The user typed: the item is marked, and the host hears of the new text (event 2316).
    service->OnEditorChanged();
    // Typing into a drop-down list column's editor finds the entry in its list.
    service->FollowTypedTextInList();
    // Typing into a drop-down child column's editor finds the row it begins.
    RPDropDownService(*instance.presentation).OnEditorTextChanged();
    if (!IsLiveInstance(&instance) || instance.presentation == nullptr) return 0;
    RPObjectRecord* column = service->CurrentColumn();
    if (column == nullptr || !Enabled(instance, FirstMaskBit::EditChanged) || !instance.table) return 0;
    // A rich-text editor tells the text as it reads, without its formatting.
    const std::u16string text = platform::richtext::EditorPlainText(editor);
    const std::int16_t number = column->KindPart<RPColumnPart>().column;
    const ScriptObjectHandle reference = rpNewObjectRef(instance, column, number);
    instance.events.pendingObjectRef = reference;
    return NotifyHost(instance, HostEvent::EditChanged,
                      {instance.table->currentRow + 1, static_cast<std::intptr_t>(reference),
                       reinterpret_cast<std::intptr_t>(text.c_str()), number});
  }
  if (code == static_cast<unsigned>(HostEvent::ScrollEnded)) {
    // A drop-down child ended a pick.
    RPDropDownService(*instance.presentation).OnChildPicked(editor);
    return 0;
  }
  if (code == 1 && editor == instance.edit.querySortList) {
    // The sort row's list reports the order the user picked.
    service->OnQuerySortPicked();
    return 0;
  }
  if (code == 1) {
    // A drop-down list reports the entry the user picked.
    service->OnListSelected(editor);
  }
  return 0;
}

LResult RPRecordpaneCtrl::HandleMessageGroup(unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case RPM_NOOP316:
      return -1;
    case RPM_SETEVENTCALLBACK:
      instance_->events.callback = reinterpret_cast<RPHostCallback>(lParam);
      return 0;
    case RPM_SETCHARSIZE:
      if (const auto* font = reinterpret_cast<const platform::Font*>(lParam)) {
        // The metrics of the font as the screen shows it.
        const platform::TextMetrics& metrics = platform::Font::Create(font->Description())->Metrics();
        instance_->charCellWidth = static_cast<std::int16_t>(metrics.averageCharWidth + 1);
        instance_->charCellHeight = static_cast<std::int16_t>(metrics.height + 1);
      }
      return 0;
    case RPM_SETSORT:
      return rpSetSort(*instance_, OptionalText(lParam));
    case RPM_SETFILTER:
      return rpSetFilter(*instance_, OptionalText(lParam));
    case RPM_RESELECTROW:
      return instance_->presentation ? instance_->presentation->RowBufferOp(static_cast<std::int32_t>(lParam)) : 0;
    case RPM_IMPORTFILE:
      return RPRecordpane::ImportFile(*instance_, reinterpret_cast<RPImportRequest*>(lParam));
    case RPM_VALUETABLE: {
      const auto* values = reinterpret_cast<const RPValueTable*>(lParam);
      if (values == nullptr || (values->flags & RP_VALUES_TRANSFER) != RP_VALUES_TRANSFER) {
        return 0;
      }
      return RPRecordpane::LoadValueTable(*instance_, *values);
    }
    case RPM_GETSQLSELECT: {
      // lParam: where the statement goes, a text the host frees with rpStgFree; null when there is none.
      if (!instance_->presentation) return kNoInstance;
      std::u16string statement;
      const int answer = instance_->presentation->GetSQLSelect(statement);
      if (auto** out = reinterpret_cast<std::uint16_t**>(lParam); out != nullptr) {
        *out = answer == 0 ? HandOutText(statement) : nullptr;
      }
      return answer;
    }
    case RPM_SETSQLSELECT: {
      const char16_t* statement = TextParam(lParam);
      if (!instance_->presentation) return kNoInstance;
      return statement != nullptr ? instance_->presentation->SetSQLSelect(statement) : -1;
    }
    default:
      return 0;
  }
}

}  // namespace rp
