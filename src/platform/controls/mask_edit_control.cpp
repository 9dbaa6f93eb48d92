/*
 * Runs an edit field whose text is governed by an EditMask: the window procedure turns keys,
 * clicks and messages into calls on the mask and reports accepted edits to the parent with
 * EN_CHANGE. When no mask could be made, the field falls back to plain text that is edited at its
 * end. A date mask can show either spin buttons or a calendar button at the right edge. The
 * calendar is a window of its own that sends the picked day back as a message, and the field
 * closes it when it is hidden or destroyed. The parent may destroy the field during a
 * notification, so nothing touches the state after one is sent.
 */
#include "platform/controls/mask_edit_control.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <variant>

#include "platform/controls/calendar_popup.h"
#include "platform/controls/control_class.h"
#include "platform/controls/control_font.h"
#include "platform/controls/control_states.h"
#include "platform/controls/edit_messages.h"
#include "platform/draw/device_context.h"
#include "platform/draw/system_colour.h"
#include "platform/text/font.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/paint.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "runtime/mask/edit_mask.h"

namespace rp::platform {
namespace {

// The mask is set at most once, in WM_CREATE; while it is null, freeText holds the text. The
// calendar handle can outlive its window, so code that needs an open calendar asks IsWindow rather
// than testing the handle.
struct MaskEdit {
  std::unique_ptr<runtime::EditMask> mask;
  std::u16string freeText;  // the text of a field whose mask was refused
  std::shared_ptr<const Font> font = DefaultControlFont();
  Hwnd calendar;  // the open calendar
  CalendarColours colours{};
  bool alignRight = false;
};

ControlStates<MaskEdit>& MaskEdits() {
  static ControlStates<MaskEdit> states;
  return states;
}

std::u16string Shown(const MaskEdit& state) {
  return state.mask ? state.mask->Text() : state.freeText;
}

// Reports a change to the parent, which may destroy the field.
void Changed(Hwnd hwnd) {
  InvalidateRect(hwnd, nullptr, true);
  if (const Hwnd parent = GetParent(hwnd)) {
    // WM_COMMAND carries the control's id in the low word and EN_CHANGE in the high word of
    // wParam, and the field's handle in lParam.
    SendMessage(parent, WM_COMMAND, MakeWParam(static_cast<unsigned>(GetDlgCtrlID(hwnd)), EN_CHANGE),
                static_cast<LParam>(hwnd.ToParam()));
  }
}

// The calendar button's width: a date mask with the calendar on and spin off shows one.
int ButtonWidth(const MaskEdit& state) {
  const runtime::EditMask* mask = state.mask.get();
  // Spin wins over the calendar, so the two never compete for the right edge. A width above 0 also
  // tells callers that there is a mask and that it holds a date, which OpenCalendar relies on.
  if (mask == nullptr || !mask->CalendarOn() || mask->SpinOn()) return 0;
  const runtime::EditMaskKind kind = mask->Kind();
  if (kind != runtime::EditMaskKind::Date && kind != runtime::EditMaskKind::DateTime) return 0;
  return std::max(1, GetSystemMetrics(SM_CXVSCROLL));
}

Rect ButtonRect(Hwnd hwnd, const MaskEdit& state) {
  const Rect client = GetClientRect(hwnd);
  // Never wider than the field. Without a button the rectangle is empty and lies at the right
  // edge, so the text keeps its full width.
  const int width = std::min(ButtonWidth(state), client.Width());
  return {client.right - width, client.top, client.right, client.bottom};
}

// The spin buttons at the right edge, one above the other, while spin is on: as wide as a scroll bar, at most half
// the field. Empty without spin.
Rect SpinRect(Hwnd hwnd, const MaskEdit& state) {
  const Rect client = GetClientRect(hwnd);
  // The empty rectangle also sits at the right edge, because Paint ends the text at its left side.
  // A rectangle with an area implies a mask, so a click inside it may use the mask without a test.
  if (state.mask == nullptr || !state.mask->SpinOn() || client.IsEmpty()) return {client.right, 0, client.right, 0};
  // With a scroll bar width of 17, a field of 200 gets buttons 17 wide, and one of 20 gets buttons
  // 10 wide.
  const int width = std::min(std::max(1, GetSystemMetrics(SM_CXVSCROLL)), client.Width() / 2);
  return {client.right - width, client.top, client.right, client.bottom};
}

ScrollBarLayout SpinLayout(const Rect& buttons) {
  // An odd height gives the extra pixel to the lower button: 21 pixels split into 10 and 11.
  // WM_LBUTTONDOWN divides the area at the same height, so the two must change together.
  const int middle = buttons.top + buttons.Height() / 2;
  ScrollBarLayout layout;
  layout.bar = buttons;
  layout.lineUp = {buttons.left, buttons.top, buttons.right, middle};
  layout.lineDown = {buttons.left, middle, buttons.right, buttons.bottom};
  // The track and thumb are empty, since the two arrow buttons fill the whole height.
  layout.track = layout.thumb = {buttons.left, middle, buttons.left, middle};
  return layout;
}

void CloseCalendar(MaskEdit& state) {
  // The handle is cleared before the window is destroyed, so messages that arrive during the
  // destruction find no calendar to close again. With no calendar this does nothing.
  if (const Hwnd calendar = std::exchange(state.calendar, Hwnd{})) DestroyWindow(calendar);
}

// Answers true when a calendar is open afterwards, including one that was open already. False lets
// KeyDown treat the key as an ordinary one.
bool OpenCalendar(Hwnd hwnd, MaskEdit& state) {
  if (IsWindow(state.calendar)) return true;
  if (ButtonWidth(state) == 0) return false;
  runtime::DateTime selected;
  // A field without a complete date opens the calendar with a default DateTime as its selection.
  if (const std::optional<runtime::EditMaskValue> value = state.mask->Value()) {
    if (const auto* date = std::get_if<runtime::DateTime>(&*value)) selected = *date;
  }
  const Rect field = GetWindowRect(hwnd);
  state.calendar = OpenCalendarPopup(GetParent(hwnd) ? GetParent(hwnd) : hwnd, hwnd, field, selected, state.colours,
                                     state.font, state.alignRight);
  // The button is painted sunken while the calendar is open.
  InvalidateRect(hwnd, nullptr, true);
  return IsWindow(state.calendar);
}

// The day picked in the calendar becomes the field's date; a datetime keeps its time of day.
void TakePickedDay(Hwnd hwnd, MaskEdit& state, const runtime::DateTime& day) {
  CloseCalendar(state);
  runtime::EditMask* mask = state.mask.get();
  if (mask == nullptr) return;
  runtime::DateTime value = day;
  if (mask->Kind() == runtime::EditMaskKind::DateTime) {
    // The time starts at midnight and is then taken from the old value if that had one: a field
    // showing 14:30 keeps 14:30 on the new day, an empty one gets 00:00.
    value.hour = value.minute = value.second = 0;
    value.microseconds = 0;
    if (const std::optional<runtime::EditMaskValue> old = mask->Value()) {
      if (const auto* before = std::get_if<runtime::DateTime>(&*old); before != nullptr && before->HasTime()) {
        value.hour = before->hour;
        value.minute = before->minute;
        value.second = before->second;
        value.microseconds = before->microseconds;
      }
    }
  } else {
    // Marks the value as a date without a time, which is not the same as midnight.
    value.hour = runtime::kNoTime;
  }
  // A day that the mask refuses leaves the field as it was, and the parent hears nothing. The
  // modified flag is set before the notification, so that a parent asking EM_GETMODIFY in its
  // handler sees the change.
  if (!mask->SetValue(value)) return;
  mask->SetModified(true);
  Changed(hwnd);
}

// The button: the face, a one-pixel raised (or, while the calendar is open, sunken) edge and a down arrow.
void PaintButton(DeviceContext& dc, const Rect& button, bool pressed) {
  if (button.IsEmpty()) return;
  dc.FillSolidRect(button, GetSysColor(COLOR_BTNFACE));
  // Pressing swaps the light and dark sides and moves the arrow by one pixel right and down, which
  // makes the button look pushed in.
  const Colour light = GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  const Colour dark = GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW);
  dc.FillSolidRect({button.left, button.top, button.right, button.top + 1}, light);
  dc.FillSolidRect({button.left, button.top, button.left + 1, button.bottom}, light);
  dc.FillSolidRect({button.left, button.bottom - 1, button.right, button.bottom}, dark);
  dc.FillSolidRect({button.right - 1, button.top, button.right, button.bottom}, dark);
  // The arrow scales with the smaller side: a button of 17 by 21 gives 17 / 5 = 3, so a triangle
  // 12 wide and 6 high.
  const int half = std::max(1, std::min(button.Width(), button.Height()) / 5);
  const int cx = (button.left + button.right) / 2 + (pressed ? 1 : 0);
  const int cy = (button.top + button.bottom) / 2 + (pressed ? 1 : 0);
  const Colour ink = GetSysColor(COLOR_BTNTEXT);
  dc.SelectBrush(Brush{.colour = ink});
  dc.SelectPen(Pen{.colour = ink});
  dc.Polygon({{cx - half * 2, cy - half}, {cx + half * 2, cy - half}, {cx, cy + half}});
}

void Paint(Hwnd hwnd, const MaskEdit& state) {
  PaintStruct paint;
  DeviceContext* dc = BeginPaint(hwnd, paint);
  if (dc != nullptr) {
    const Rect client = GetClientRect(hwnd);
    // The system colours are only defaults. The parent may set others on the device context while
    // it handles WM_CTLCOLOREDIT, and the fill below reads the background back from there, not
    // from the message's answer.
    dc->SetTextColour(GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBackgroundColour(GetSysColor(COLOR_WINDOW));
    if (const Hwnd parent = GetParent(hwnd)) {
      SendMessage(parent, WM_CTLCOLOREDIT, reinterpret_cast<WParam>(dc), static_cast<LParam>(hwnd.ToParam()));
    }
    // The parent's handler may have destroyed the field. EndPaint still runs in that case, to
    // match BeginPaint.
    if (IsWindow(hwnd)) {
      dc->FillSolidRect(client, ResolveColour(dc->BackgroundColour()));
      dc->SelectFont(state.font);
      dc->SetBackgroundMode(BackgroundMode::Transparent);
      const unsigned alignment = state.mask ? state.mask->Alignment() : 0;
      unsigned flags = draw_text::kSingleLine | draw_text::kNoPrefix | draw_text::kVCenter;
      if (alignment & 0x200) flags |= draw_text::kRight;
      if (alignment & 0x100) flags |= draw_text::kCenter;
      const Rect button = ButtonRect(hwnd, state);
      const Rect spin = SpinRect(hwnd, state);
      Rect r = client;
      // At most one of the two rectangles has a width, so the text ends at whichever control is
      // shown, or at the client edge.
      r.right = std::min(button.left, spin.left);
      dc->DrawText(Shown(state), r, flags);
      PaintButton(*dc, button, IsWindow(state.calendar));
      if (!spin.IsEmpty()) PaintScrollBar(*dc, SpinLayout(spin), true, 0);
    }
  }
  EndPaint(hwnd, paint);
}

LResult KeyDown(Hwnd hwnd, MaskEdit& state, WParam key) {
  runtime::EditMask* mask = state.mask.get();
  if (mask == nullptr) return 0;
  // Starting from Refused means that keys which edit nothing, such as Up with spin off, send no
  // EN_CHANGE.
  runtime::EditResult result = runtime::EditResult::Refused;
  const int caret = mask->Caret();
  // GetKeyState sets the high bit of its answer while a key is down, which makes the value
  // negative.
  const bool alt = GetKeyState(VK_MENU) < 0;
  if (IsWindow(state.calendar)) {
    // The open calendar takes the keys that move its day; Escape and the opening keys close it.
    if (key == VK_ESCAPE || key == VK_F4 || (alt && (key == VK_UP || key == VK_DOWN))) {
      CloseCalendar(state);
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    }
    // A key that the calendar does not take goes on to the field, so editing still works while the
    // calendar is open.
    if (CalendarPopupKey(state.calendar, static_cast<unsigned>(key))) return 0;
  } else if (key == VK_F4 || (alt && key == VK_DOWN)) {
    // When there is no calendar to open, Alt+Down falls through and counts down like a plain Down
    // if spin is on.
    if (OpenCalendar(hwnd, state)) return 0;
  }
  switch (static_cast<unsigned>(key)) {
    case VK_DELETE:
      result = mask->DeleteForward();
      break;
    case VK_LEFT:
      mask->SetCaret(caret - 1);
      return 0;
    case VK_RIGHT:
      mask->SetCaret(caret + 1);
      return 0;
    case VK_HOME:
      mask->SetCaret(0);
      return 0;
    case VK_END:
      mask->SetCaret(static_cast<int>(mask->Text().size()));
      return 0;
    case VK_UP:
    case VK_DOWN:
      if (mask->SpinOn()) result = mask->Spin(key == VK_UP ? 1 : -1);
      break;
    case VK_INSERT:
      mask->SetOverwrite(!mask->Overwrite());
      return 0;
    default:
      return 0;
  }
  if (result != runtime::EditResult::Refused) Changed(hwnd);
  return 0;
}

LResult Char(Hwnd hwnd, MaskEdit& state, WParam c) {
  if (state.mask == nullptr) {
    // Character 8 is Backspace. Without a mask, characters are added and removed at the end of the
    // text, and Backspace on an empty text still reports a change. Other control characters below
    // 0x20 are ignored.
    if (c == 8) {
      if (!state.freeText.empty()) state.freeText.pop_back();
    } else if (c >= 0x20) {
      state.freeText.push_back(static_cast<char16_t>(c));
    } else {
      return 0;
    }
    Changed(hwnd);
    return 0;
  }
  if ((state.mask->Options() & runtime::kEditMaskReadOnly) != 0) return 0;
  const runtime::EditResult result = c == 8      ? state.mask->DeleteBackward()
                                     : c >= 0x20 ? state.mask->Type(static_cast<char16_t>(c))
                                                 : runtime::EditResult::Refused;
  if (result != runtime::EditResult::Refused) Changed(hwnd);
  return 0;
}

LResult MaskEditProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  const std::shared_ptr<MaskEdit> state =
      MaskEdits().ForMessage(hwnd, message, [] { return std::make_shared<MaskEdit>(); });
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CreateStruct*>(lParam);
      const auto* info =
          create != nullptr ? reinterpret_cast<const runtime::EditMaskCreateInfo*>(create->createParam) : nullptr;
      if (info != nullptr) {
        state->mask = runtime::shEditMaskCreate(*info);
        if (state->mask) {
          // Spin is set up before the calendar is considered, and the calendar is turned on only
          // when the options ask for it without spin.
          state->mask->SetupSpin(info->spinIncrement, info->spinRange, info->codeTable,
                                 (info->options & runtime::kEditMaskSpin) != 0 ? runtime::kEditStyleSpin : 0);
          if ((info->options & runtime::kEditMaskCalendar) != 0 && (info->options & runtime::kEditMaskSpin) == 0) {
            state->mask->SetCalendar(true);
          }
          for (std::size_t i = 0; i < state->colours.size(); ++i) state->colours[i] = info->calendarColors[i];
          state->alignRight = info->calendarAlignRight;
          if (!info->text.empty()) state->mask->SetText(info->text);
          // The initial text does not count as an edit by the user. Creation does not call Changed
          // either, so the parent gets no EN_CHANGE for it.
          state->mask->SetModified(false);
        } else {
          // The refused mask's text is kept as given, so the field still shows it and can be
          // edited.
          state->freeText = info->text;
        }
      }
      return 0;
    }
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      const std::u16string_view view = text != nullptr ? std::u16string_view(text) : std::u16string_view();
      if (state->mask) {
        // An empty text, or one that does not suit the mask, resets the mask instead of leaving
        // the old value in place. EN_CHANGE follows in each case.
        if (view.empty() || !state->mask->SetText(view)) state->mask->Reset();
      } else {
        state->freeText.assign(view);
      }
      Changed(hwnd);
      return 1;
    }
    case WM_GETTEXT: {
      const std::u16string shown = Shown(*state);
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      // wParam counts the terminator: a buffer of 5 receives at most 4 units and a 0, and the
      // answer is 4.
      const std::size_t count = std::min<std::size_t>(shown.size(), static_cast<std::size_t>(wParam) - 1);
      shown.copy(buffer, count);
      buffer[count] = 0;
      return static_cast<LResult>(count);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LResult>(Shown(*state).size());
    case WM_SETFONT:
    case WM_GETFONT:
      if (const std::optional<LResult> answer = HandleTextAndFontMessage(hwnd, message, wParam, lParam, state->font)) {
        return *answer;
      }
      return 0;
    case EM_GETMODIFY:
      return state->mask && state->mask->Modified() ? 1 : 0;
    case EM_SETMODIFY:
      if (state->mask) state->mask->SetModified(wParam != 0);
      return 0;
    case EM_GETSEL: {
      const auto caret =
          static_cast<std::uint32_t>(state->mask ? state->mask->Caret() : static_cast<int>(state->freeText.size()));
      // The field has a caret but no selected range, so start and end are equal: caret 3 gives
      // 0x00030003. Without a mask the caret counts as being at the end of the text.
      return static_cast<LResult>(caret | (caret << 16));
    }
    case EM_SETSEL:
      if (state->mask) state->mask->SetCaret(static_cast<int>(wParam));
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      return KeyDown(hwnd, *state, wParam);
    case WM_CHAR:
      return Char(hwnd, *state, wParam);
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      // Moving the focus can lead to the field being destroyed by another window's handler.
      if (!IsWindow(hwnd)) return 0;
      // The coordinates are signed 16-bit halves of lParam, so the casts keep a negative position
      // negative.
      const Point p{static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
      if (const Rect spin = SpinRect(hwnd, *state); spin.Contains(p)) {
        // The upper button counts up, the lower one down, as Up and Down do.
        const bool up = p.y < spin.top + spin.Height() / 2;
        if (state->mask->Spin(up ? 1 : -1) != runtime::EditResult::Refused) Changed(hwnd);
        return 0;
      }
      if (ButtonWidth(*state) > 0 && ButtonRect(hwnd, *state).Contains(p)) {
        // The button works as a switch: a second click closes the open calendar.
        if (IsWindow(state->calendar)) {
          CloseCalendar(*state);
          InvalidateRect(hwnd, nullptr, true);
        } else {
          OpenCalendar(hwnd, *state);
        }
      }
      return 0;
    }
    case kCalendarPicked:
      if (const auto* day = reinterpret_cast<const runtime::DateTime*>(lParam)) TakePickedDay(hwnd, *state, *day);
      return 0;
    case kMaskEditClosePopup:
      if (IsWindow(state->calendar)) {
        CloseCalendar(*state);
        InvalidateRect(hwnd, nullptr, true);
      }
      return 0;
    case kMaskEditOwnsWindow:
      // Lets a caller ask whether a given window, passed as a handle value in wParam, is this
      // field's calendar.
      return state->calendar && state->calendar.ToParam() == static_cast<std::uintptr_t>(wParam) ? 1 : 0;
    case WM_SHOWWINDOW:
      // The calendar is a separate window, so it has to be closed along with the field when that
      // is hidden. Default handling still follows.
      if (wParam == 0) CloseCalendar(*state);
      break;
    case WM_DESTROY:
      CloseCalendar(*state);
      break;
    case WM_PAINT:
      Paint(hwnd, *state);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

bool RegisterMaskEditClass() {
  WindowClass windowClass;
  windowClass.name = std::u16string(kMaskEditClassName);
  windowClass.proc = &MaskEditProc;
  windowClass.cursor = SystemCursor::IBeam;
  return RegisterControlClass(windowClass);
}

int MaskEditButtonWidth(Hwnd hwnd) {
  // These functions accept the handle of any window; one of another class gets the empty answer of
  // the function's type.
  if (GetClassName(hwnd) != kMaskEditClassName) return 0;
  const std::shared_ptr<MaskEdit> state = MaskEdits().Find(hwnd);
  return state ? ButtonWidth(*state) : 0;
}

bool OpenMaskEditCalendar(Hwnd hwnd) {
  if (GetClassName(hwnd) != kMaskEditClassName) return false;
  const std::shared_ptr<MaskEdit> state = MaskEdits().Find(hwnd);
  return state && OpenCalendar(hwnd, *state);
}

Hwnd MaskEditCalendar(Hwnd hwnd) {
  if (!hwnd || GetClassName(hwnd) != kMaskEditClassName) return {};
  const std::shared_ptr<MaskEdit> state = MaskEdits().Find(hwnd);
  // A handle left over from a calendar that has since been destroyed is answered as none.
  return state && IsWindow(state->calendar) ? state->calendar : Hwnd{};
}

runtime::EditMask* MaskEditOf(Hwnd hwnd) {
  if (GetClassName(hwnd) != kMaskEditClassName) return nullptr;
  const std::shared_ptr<MaskEdit> state = MaskEdits().Find(hwnd);
  // The field keeps ownership, so the pointer must not be used once the field is gone. It is null
  // for a field that fell back to plain text.
  return state ? state->mask.get() : nullptr;
}

}  // namespace rp::platform
