/*
 * Builds dialogs from templates and runs them, modeless or under a modal loop. Create makes the
 * window hidden, hands its state to the window procedure through Pending, adds the controls, sends
 * WM_INITDIALOG and only then shows it. Messages go to the dialog's own procedure first and to the
 * default handling when that answers zero. IsDialogMessage sits in front of dispatch and turns
 * Tab, Enter, Escape, arrows and mnemonics into focus moves and commands. EndDialog only marks the
 * shared state and hides the window; the modal loop sees the mark, and ModalScope destroys the
 * dialog.
 */
#include "platform/controls/dialog.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/controls/button_control.h"
#include "platform/controls/control_class.h"
#include "platform/controls/control_font.h"
#include "platform/controls/control_states.h"
#include "platform/controls/edit_messages.h"
#include "platform/text/font.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "runtime/text/text_basics.h"

namespace rp::platform {
namespace {

// Shared between the window's entry in Dialogs() and the modal loop, so that the result can still
// be read after the window is gone.
struct Dialog {
  WindowProc proc;
  std::shared_ptr<const Font> font;
  bool modal = false;
  bool ended = false;
  std::intptr_t result = 0;
  int defaultId = IDOK;
  // The control that gets the focus back on activation; it may have been destroyed since, so it is
  // checked before use.
  Hwnd lastFocus;
};

ControlStates<Dialog>& Dialogs() {
  static ControlStates<Dialog> states;
  return states;
}

// The state of a dialog being created, taken by its window at WM_NCCREATE.
std::shared_ptr<Dialog>& Pending() {
  static std::shared_ptr<Dialog> pending;
  return pending;
}

std::shared_ptr<const Font> TemplateFont(const DialogTemplate& t) {
  if (t.fontFace.empty()) {
    return DefaultControlFont();
  }
  FontDescription description;
  description.face = t.fontFace;
  // Adding 36, half of 72, rounds to the nearest pixel: 8 points at 96 dpi give (768 + 36) / 72 =
  // 11. The minus asks for an em height, not a line height.
  description.height = -(t.pointSize * kScreenDpi + 36) / 72;
  return Font::Create(description);
}

Rect ToPixels(const Font& font, const Rect& units) {
  // A horizontal unit is a quarter of the average character width, a vertical one an eighth of the
  // font height. Edges are converted rather than sizes, so rectangles that touch still touch: with
  // a width of 6, edges 5 and 10 become 7 and 15.
  const int baseX = std::max(1, font.Metrics().averageCharWidth);
  const int baseY = std::max(1, font.Metrics().height);
  return {units.left * baseX / 4, units.top * baseY / 8, units.right * baseX / 4, units.bottom * baseY / 8};
}

// The control's own state counts, not its dialog's: a dialog still hidden has its tab stops.
bool IsTabStop(Hwnd hwnd) {
  const auto style = static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
  return (style & WS_VISIBLE) && !(style & WS_DISABLED) && (style & WS_TABSTOP);
}

unsigned DialogCode(Hwnd hwnd, const Msg& msg) {
  return static_cast<unsigned>(SendMessage(hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LParam>(&msg)));
}

bool IsControlParent(Hwnd hwnd) {
  return (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
}

// The control of the dialog's navigation that holds `hwnd` (itself when it is one): a child of the dialog, or of
// a child dialog inside it.
Hwnd ChildOf(Hwnd dialog, Hwnd hwnd) {
  // Climbs from an inner window, such as the edit inside a compound control, to the control that
  // takes part in the navigation.
  while (hwnd && GetParent(hwnd) != dialog && !IsControlParent(GetParent(hwnd))) {
    hwnd = GetParent(hwnd);
  }
  return hwnd;
}

// The controls of the navigation in window order, child dialogs opened up in place.
void CollectControls(Hwnd parent, std::vector<Hwnd>& out) {
  for (Hwnd child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsControlParent(child)) {
      if (GetWindowLongPtr(child, GWL_STYLE) & WS_VISIBLE) {  // a page of a sheet that is not shown has none
        CollectControls(child, out);
      }
    } else {
      // Hidden and disabled controls are collected too; the callers filter them by their own
      // rules.
      out.push_back(child);
    }
  }
}

void FocusControl(Hwnd control) {
  SetFocus(control);
  // Taking the focus runs handlers that may destroy the control, hence the check. The range 0 to
  // -1 selects the whole text.
  if (IsWindow(control) && (SendMessage(control, WM_GETDLGCODE) & DLGC_HASSETSEL)) {
    SendMessage(control, EM_SETSEL, 0, -1);
  }
}

// Reports a button click to the dialog, whether or not a button was really pressed; `control` may
// be null when no control has the id.
void Command(Hwnd dialog, int id, Hwnd control) {
  SendMessage(dialog, WM_COMMAND, MakeWParam(static_cast<unsigned>(id), BN_CLICKED),
              static_cast<LParam>(control.ToParam()));
}

int DefaultId(Hwnd dialog) {
  // Asked by message, so that the dialog's own procedure can answer in place of the stored id. The
  // high word tells a real answer from a plain zero.
  const auto answer = static_cast<std::uintptr_t>(SendMessage(dialog, DM_GETDEFID));
  return HiWord(answer) == DC_HASDEFID ? static_cast<int>(LoWord(answer)) : IDOK;
}

// The first visible, enabled button in window order whose mnemonic is `key`, which the caller has
// already folded.
Hwnd MnemonicTarget(Hwnd dialog, char16_t key) {
  std::vector<Hwnd> controls;
  CollectControls(dialog, controls);
  for (const Hwnd child : controls) {
    if (IsWindowVisible(child) && IsWindowEnabled(child) && MnemonicOf(GetWindowText(child)) == key &&
        (SendMessage(child, WM_GETDLGCODE) & DLGC_BUTTON)) {
      return child;
    }
  }
  return {};
}

LResult DefaultDialogHandling(Hwnd hwnd, Dialog& dialog, unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_CLOSE:
      // Closing does not destroy the window: it becomes a Cancel command, and the dialog's
      // procedure decides what follows.
      Command(hwnd, IDCANCEL, GetDlgItem(hwnd, IDCANCEL));
      return 0;
    case DM_GETDEFID:
      return static_cast<LResult>(MakeWParam(static_cast<unsigned>(dialog.defaultId), DC_HASDEFID));
    case DM_SETDEFID: {
      const int old = dialog.defaultId;
      dialog.defaultId = static_cast<int>(wParam);
      // The old button loses the default look and the new one gains it: going from 1 to 2 makes
      // button 1 plain and button 2 the default. When both ids are equal, the button just keeps
      // the default style.
      for (const int id : {old, dialog.defaultId}) {
        if (const Hwnd button = GetDlgItem(hwnd, id); button && (SendMessage(button, WM_GETDLGCODE) & DLGC_BUTTON)) {
          SendMessage(button, BM_SETSTYLE, id == dialog.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
        }
      }
      return 1;
    }
    case WM_GETFONT:
      return reinterpret_cast<LResult>(dialog.font.get());
    case WM_ACTIVATE:
      if (LoWord(wParam) != WA_INACTIVE && IsWindow(dialog.lastFocus) && IsChild(hwnd, dialog.lastFocus)) {
        SetFocus(dialog.lastFocus);
      }
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

LResult DialogWindowProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  if (message == WM_NCCREATE && Pending()) {
    // Emptying the slot here keeps a dialog created later, inside this one's handlers, from taking
    // the same state.
    Dialogs().Add(hwnd, std::exchange(Pending(), nullptr));
  }
  const std::shared_ptr<Dialog> dialog = Dialogs().Find(hwnd);
  if (!dialog) {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  // The local reference keeps the state alive for this last message after its entry is removed.
  if (message == WM_NCDESTROY) {
    Dialogs().Remove(hwnd);
  }
  if (dialog->proc) {
    const LResult answer = dialog->proc(hwnd, message, wParam, lParam);
    // Non-zero means handled. The procedure may also have destroyed the window, and then the
    // default handling must not touch it.
    if (answer != 0 || !IsWindow(hwnd)) {
      return answer;
    }
  }
  return DefaultDialogHandling(hwnd, *dialog, message, wParam, lParam);
}

// Runs to the end of the modal loop whatever way it ends: the owner is enabled again and the dialog destroyed.
class ModalScope {
 public:
  // The owner is disabled before the dialog is made.
  explicit ModalScope(Hwnd owner) : owner_(owner) {
    // An owner that was disabled already, say by an outer modal dialog, is left alone here and so
    // is not enabled too early at the end.
    ownerWasEnabled_ = owner_ && IsWindowEnabled(owner_);
    if (ownerWasEnabled_) {
      EnableWindow(owner_, false);
    }
  }
  void SetDialog(Hwnd dialog) { dialog_ = dialog; }
  ~ModalScope() {
    if (ownerWasEnabled_ && IsWindow(owner_)) {
      EnableWindow(owner_, true);
    }
    if (IsWindow(dialog_)) {
      DestroyWindow(dialog_);
    }
  }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  Hwnd dialog_;
  Hwnd owner_;
  bool ownerWasEnabled_ = false;
};

Hwnd Create(const DialogTemplate& t, Hwnd owner, WindowProc proc, LParam initParam, bool modal,
            std::shared_ptr<Dialog>& state) {
  state = std::make_shared<Dialog>();
  state->proc = std::move(proc);
  state->font = TemplateFont(t);
  state->modal = modal;
  const Rect client = ToPixels(*state->font, t.rect);
  // A child needs a parent: without an owner, a WS_CHILD template becomes a popup.
  const bool child = (t.style & WS_CHILD) != 0 && owner;
  const std::uint32_t style =
      child ? (t.style & ~WS_VISIBLE & ~WS_POPUP) : (t.style & ~WS_VISIBLE & ~WS_CHILD) | WS_POPUP;
  // Must be set before CreateWindowEx, which sends WM_NCCREATE before it returns. It is cleared
  // afterwards so that a failed creation leaves nothing for the next dialog.
  Pending() = state;
  const Hwnd dialog = CreateWindowEx(child ? WS_EX_CONTROLPARENT : WS_EX_DLGMODALFRAME, kDialogClassName, t.caption,
                                     style, client.left, client.top, client.Width(), client.Height(), owner);
  Pending() = nullptr;
  if (!dialog) {
    return {};
  }
  // The window's frame is added around the template's client area; DS_CENTER centres it over the owner.
  const Rect window = GetWindowRect(dialog);
  const Rect inside = GetClientRect(dialog);
  // If a window made 200 wide has a client area of 194, the frame takes 6 and the new width is 200
  // + 200 - 194 = 206.
  const int width = client.Width() + window.Width() - inside.Width();
  const int height = client.Height() + window.Height() - inside.Height();
  SetWindowPos(dialog, Hwnd(), 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if ((t.style & DS_CENTER) && !child) {
    PositionDialog(dialog);
  }

  Hwnd previous;
  for (const DialogItem& item : t.items) {
    const Rect r = ToPixels(*state->font, item.rect);
    const Hwnd control = CreateWindowEx(item.exStyle, item.className, item.text, item.style | WS_CHILD | WS_VISIBLE,
                                        r.left, r.top, r.Width(), r.Height(), dialog, item.id);
    // Creating a control can run the dialog's procedure, which may destroy the dialog.
    if (!IsWindow(dialog)) {
      return {};
    }
    if (!control) {
      continue;
    }
    if (previous) {
      SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // template order
    }
    previous = control;
    SendMessage(control, WM_SETFONT, reinterpret_cast<WParam>(state->font.get()), 0);
    // The class is checked as well because the low style bits mean something else in other
    // classes: an edit's ES_CENTER has the same value as BS_DEFPUSHBUTTON.
    if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && item.className == kButtonClassName) {
      state->defaultId = item.id;
    }
  }
  const Hwnd first = GetNextDlgTabItem(dialog, Hwnd(), false);
  const bool focusFirst = SendMessage(dialog, WM_INITDIALOG, first.ToParam(), initParam) != 0;
  if (!IsWindow(dialog)) {
    return {};
  }
  // The control to hold the focus: the first tab stop, or the one that WM_INITDIALOG focused itself.
  Hwnd chosen = focusFirst ? first : GetFocus();
  if (!chosen || !IsChild(dialog, chosen)) {
    chosen = {};
  }
  // Recorded before the window is shown, so that an activation caused by showing it finds the
  // control to focus.
  state->lastFocus = chosen;
  // A modal dialog is shown even when its template lacks WS_VISIBLE, unless WM_INITDIALOG has
  // already ended it.
  if ((t.style & WS_VISIBLE) || (modal && !state->ended)) {
    ShowWindow(dialog, SW_SHOW);
  }
  if (chosen && IsWindow(chosen) && IsWindowVisible(dialog)) {
    // Text is selected only when the focus was chosen here; a control focused by WM_INITDIALOG
    // keeps the selection that handler gave it.
    if (focusFirst) {
      FocusControl(chosen);
    } else if (GetFocus() != chosen) {
      SetFocus(chosen);
    }
  }
  return IsWindow(dialog) ? dialog : Hwnd();
}

}  // namespace

Rect DialogUnitsToPixels(const DialogTemplate& dialogTemplate, const Rect& units) {
  return ToPixels(*TemplateFont(dialogTemplate), units);
}

void PositionDialog(Hwnd dialog) {
  if (!IsWindow(dialog) || (GetWindowLongPtr(dialog, GWL_STYLE) & WS_CHILD)) {
    return;
  }
  const Rect r = GetWindowRect(dialog);
  const Rect work = GetWorkArea();
  const Hwnd owner = GetParent(dialog);
  const Rect over = owner ? GetWindowRect(owner) : work;
  int x = over.left + (over.Width() - r.Width()) / 2;
  int y = over.top + (over.Height() - r.Height()) / 2;
  // The outer max wins when the dialog is larger than the work area, so its left and top edges
  // stay in view. A dialog 400 wide over an owner spanning 0 to 200 centres at -100 and is moved
  // to the work area's left edge.
  x = std::max(work.left, std::min(x, work.right - r.Width()));
  y = std::max(work.top, std::min(y, work.bottom - r.Height()));
  SetWindowPos(dialog, Hwnd(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Hwnd CreateDialogIndirectParam(const DialogTemplate& dialogTemplate, Hwnd owner, WindowProc dialogProc,
                               LParam initParam) {
  std::shared_ptr<Dialog> state;
  return Create(dialogTemplate, owner, std::move(dialogProc), initParam, false, state);
}

std::intptr_t DialogBoxIndirectParam(const DialogTemplate& dialogTemplate, Hwnd owner, WindowProc dialogProc,
                                     LParam initParam) {
  if (!ArePromptsEnabled()) {
    return -1;  // nothing blocks while prompts are off
  }
  const Hwnd root = owner ? GetAncestor(owner, GA_ROOT) : Hwnd();
  std::shared_ptr<Dialog> state;
  ModalScope scope(root);
  const Hwnd dialog = Create(dialogTemplate, root, std::move(dialogProc), initParam, true, state);
  if (!dialog) {
    // WM_INITDIALOG may end the dialog and destroy it at once; its result still counts.
    return state && state->ended ? state->result : -1;
  }
  scope.SetDialog(dialog);
  while (!state->ended && IsWindow(dialog)) {
    Msg msg;
    const int got = GetMessage(msg);
    if (got == 0) {
      // The quit message is posted again so that the loop outside this one ends too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return 0;
    }
    if (got < 0) {
      return -1;  // nothing can ever arrive to end it
    }
    if (!IsDialogMessage(dialog, msg)) {
      TranslateMessage(msg);
      DispatchMessage(msg);
    }
  }
  return state->ended ? state->result : -1;
}

bool EndDialog(Hwnd dialog, std::intptr_t result) {
  const std::shared_ptr<Dialog> state = Dialogs().Find(dialog);
  if (!state) {
    return false;
  }
  state->ended = true;
  state->result = result;
  ShowWindow(dialog, SW_HIDE);
  return true;
}

Hwnd GetNextDlgTabItem(Hwnd dialog, Hwnd control, bool previous) {
  std::vector<Hwnd> controls;
  CollectControls(dialog, controls);
  std::vector<Hwnd> stops;
  for (const Hwnd child : controls) {
    // The starting control is kept even if it is no tab stop, so that the search begins at its
    // place in the order.
    if (IsTabStop(child) || child == control) {
      stops.push_back(child);
    }
  }
  if (stops.empty()) {
    return {};
  }
  const auto at = std::find(stops.begin(), stops.end(), control);
  if (at == stops.end()) {
    return previous ? stops.back() : stops.front();
  }
  const std::size_t index = static_cast<std::size_t>(at - stops.begin());
  // The last step comes back to the starting control, which is returned if it is the only stop.
  // With three stops, going back from index 0 gives (0 + 3 - 1) % 3 = 2.
  for (std::size_t step = 1; step <= stops.size(); ++step) {
    const std::size_t next = previous ? (index + stops.size() - step) % stops.size() : (index + step) % stops.size();
    if (IsTabStop(stops[next])) {
      return stops[next];
    }
  }
  return {};
}

Hwnd GetNextDlgGroupItem(Hwnd dialog, Hwnd control, bool previous) {
  std::vector<Hwnd> controls;
  CollectControls(dialog, controls);
  const auto at = std::find(controls.begin(), controls.end(), control);
  if (at == controls.end()) {
    return {};
  }
  const auto startsGroup = [](Hwnd hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_GROUP) != 0; };
  // The group: from the last control with WS_GROUP at or before it to the one before the next WS_GROUP.
  auto first = at;
  while (first != controls.begin() && !startsGroup(*first)) {
    --first;
  }
  auto last = at + 1;
  while (last != controls.end() && !startsGroup(*last)) {
    ++last;
  }
  const std::vector<Hwnd> group(first, last);
  const std::size_t index = static_cast<std::size_t>(at - first);
  // Stops short of a full circle, so the control itself is returned only below, when no other
  // member can be used.
  for (std::size_t step = 1; step < group.size(); ++step) {
    const Hwnd candidate =
        group[previous ? (index + group.size() - step) % group.size() : (index + step) % group.size()];
    if (IsWindowVisible(candidate) && IsWindowEnabled(candidate)) {
      return candidate;
    }
  }
  return control;
}

LResult SendDlgItemMessage(Hwnd dialog, int id, unsigned message, WParam wParam, LParam lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

// True means the message has been dealt with, by navigation or by the dispatch at the end, so the
// caller must not dispatch it again.
bool IsDialogMessage(Hwnd dialog, const Msg& msg) {
  if (!IsWindow(dialog) || !(msg.hwnd == dialog || IsChild(dialog, msg.hwnd))) {
    return false;
  }
  const std::shared_ptr<Dialog> state = Dialogs().Find(dialog);
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSCHAR || msg.message == WM_CHAR) {
    const unsigned code = DialogCode(msg.hwnd, msg);
    if (msg.message == WM_KEYDOWN) {
      switch (msg.wParam) {
        case VK_TAB:
          if (!(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) {
            const Hwnd next =
                GetNextDlgTabItem(dialog, ChildOf(dialog, msg.hwnd), (GetKeyState(VK_SHIFT) & 0x8000) != 0);
            if (next) {
              FocusControl(next);
            }
            return true;
          }
          break;
        case VK_RETURN:
          if (!(code & DLGC_WANTALLKEYS)) {
            // Enter presses the push button that has the focus. A check box or radio button
            // reports no push button flag, so there Enter goes to the default button.
            const bool onButton = (code & DLGC_BUTTON) && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
            const int id = onButton ? GetDlgCtrlID(msg.hwnd) : DefaultId(dialog);
            const Hwnd button = GetDlgItem(dialog, id);
            // A disabled button swallows the key, while an id without a control still sends its
            // command.
            if (!button || IsWindowEnabled(button)) {
              Command(dialog, id, button);
            }
            return true;
          }
          break;
        case VK_ESCAPE:
          if (!(code & DLGC_WANTALLKEYS)) {
            Command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
            return true;
          }
          break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          if ((code & DLGC_RADIOBUTTON) && !(code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))) {
            const bool back = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
            const Hwnd next = GetNextDlgGroupItem(dialog, ChildOf(dialog, msg.hwnd), back);
            if (next && next != ChildOf(dialog, msg.hwnd)) {
              SetFocus(next);
              // The click selects the radio button, so the arrows move the choice along with the
              // focus.
              SendMessage(next, BM_CLICK);
            }
            return true;
          }
          break;
        default:
          break;
      }
    } else {
      // Alt with a letter always counts as a mnemonic; a plain letter does so only when the
      // focused control does not want characters, so typing in an edit is left alone.
      const bool mnemonicKey = msg.message == WM_SYSCHAR || !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS));
      const auto key = static_cast<char16_t>(msg.wParam);
      if (mnemonicKey && key > u' ') {
        const char16_t lower = runtime::shFoldKeywordChar(key);
        if (const Hwnd target = MnemonicTarget(dialog, lower)) {
          SetFocus(target);
          SendMessage(target, BM_CLICK);
          return true;
        }
      }
    }
  }
  if (msg.message == WM_SETFOCUS || msg.message == WM_KEYDOWN) {
    if (state && msg.hwnd != dialog) {
      state->lastFocus = ChildOf(dialog, msg.hwnd);
    }
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  // Dispatching may have destroyed the dialog or moved the focus, so both are looked at afresh.
  if (state && IsWindow(dialog)) {
    const Hwnd focus = GetFocus();
    if (focus && IsChild(dialog, focus)) {
      state->lastFocus = focus;
    }
  }
  return true;
}

bool RegisterDialogClass() {
  // One class serves all dialogs; what sets them apart is in their Dialog state.
  WindowClass windowClass{std::u16string(kDialogClassName), DialogWindowProc};
  windowClass.background = kSystemColourFlag | COLOR_BTNFACE;
  return RegisterControlClass(windowClass);
}

}  // namespace rp::platform
