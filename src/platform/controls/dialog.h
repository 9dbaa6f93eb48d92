#pragma once
// Dialogs built from a template in code: a top-level window of the dialog class holding the template's controls,
// run modeless (CreateDialogIndirectParam, with IsDialogMessage in the host's loop) or modal (DialogBoxIndirectParam,
// a nested message loop that disables the owner and ends with EndDialog).
//
// The dialog procedure sees every message first; a non-zero answer is the message's result, zero lets the default
// dialog handling run: WM_CLOSE becomes WM_COMMAND IDCANCEL, DM_GETDEFID and DM_SETDEFID name the default button.
// Navigation (IsDialogMessage): Tab and Shift+Tab move the focus among the WS_TABSTOP controls in template order
// (an edit that gets the focus this way has its text selected), Enter clicks the default button (the focused push
// button, else the one DM_SETDEFID named, else IDOK), Escape sends IDCANCEL, Alt+letter (or the letter alone, where
// the focus takes no characters) clicks the button whose text marks it as mnemonic, and the arrows move among the
// radio buttons of a group (from one WS_GROUP to the next), checking the one they reach. A control that answers
// WM_GETDLGCODE with DLGC_WANTALLKEYS (a multi-line edit) keeps Enter and Escape, with DLGC_WANTTAB it keeps Tab.
//
// A template with WS_CHILD makes a child dialog inside its parent (a property page, the part that a file dialog's
// caller adds): it is made with WS_EX_CONTROLPARENT, and the navigation of the dialog around it takes its controls
// in as if they were its own. A dialog procedure answers a WM_NOTIFY by setting DWLP_MSGRESULT (SetWindowLongPtr)
// and returning non-zero.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/geometry.h"
#include "platform/window/window_types.h"

namespace rp::platform {

inline constexpr std::u16string_view kDialogClassName = u"#32770";

inline constexpr std::uint32_t DS_MODALFRAME = 0x80, DS_SETFONT = 0x40, DS_3DLOOK = 0x4, DS_CONTROL = 0x400,
                               DS_CENTER = 0x800;
// The window word of a dialog that holds the answer to the message its procedure handled.
inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr unsigned DM_GETDEFID = 0x0400, DM_SETDEFID = 0x0401;
inline constexpr unsigned DC_HASDEFID = 0x534B;
inline constexpr unsigned DLGC_HASSETSEL = 0x8;

// One control of a template. Positions are dialog units: a quarter of the font's average character width across,
// an eighth of its height down.
struct DialogItem {
  std::u16string className;
  std::u16string text;
  int id = -1;
  std::uint32_t style = 0;  // WS_CHILD and WS_VISIBLE are added
  Rect rect;
  std::uint32_t exStyle = 0;
};

struct DialogTemplate {
  std::u16string caption;
  std::uint32_t style = 0;  // of the dialog window (WS_POPUP | WS_CAPTION ...); WS_VISIBLE shows a modeless dialog
  Rect rect;                // the client area in dialog units; placed with PositionDialog with DS_CENTER
  std::u16string fontFace;  // empty: the controls' default font
  int pointSize = 8;
  std::vector<DialogItem> items;
};

// Pixels of dialog units for a template's font.
Rect DialogUnitsToPixels(const DialogTemplate& dialogTemplate, const Rect& units);

// Places a top-level dialog centred over its owner (over the work area without one) and then moves it, as little
// as it takes, wholly onto the work area; a dialog larger than the work area keeps its top-left corner there.
void PositionDialog(Hwnd dialog);

// Creates the dialog, sends WM_INITDIALOG (wParam the first tab stop, lParam `initParam`; a non-zero answer puts
// the focus on that control) and answers the dialog, or the null handle on failure.
Hwnd CreateDialogIndirectParam(const DialogTemplate& dialogTemplate, Hwnd owner, WindowProc dialogProc,
                               LParam initParam = 0);
// Runs the dialog modal and answers what EndDialog gave; -1 while prompts are off (nothing blocks then: the
// dialog is not made), when it could not be made, or when nothing can ever arrive to end it (headless without input). A
// WM_QUIT ends the loop (0) and is posted again for the outer loop.
std::intptr_t DialogBoxIndirectParam(const DialogTemplate& dialogTemplate, Hwnd owner, WindowProc dialogProc,
                                     LParam initParam = 0);
// Ends a modal dialog when its procedure returns (a modeless one is hidden).
bool EndDialog(Hwnd dialog, std::intptr_t result);
// Handles navigation keys for the dialog and dispatches its other messages; false for a message of another window.
bool IsDialogMessage(Hwnd dialog, const Msg& msg);
Hwnd GetNextDlgTabItem(Hwnd dialog, Hwnd control, bool previous);
// The next (or previous) visible, enabled control of `control`'s group, wrapping within it; itself when alone.
Hwnd GetNextDlgGroupItem(Hwnd dialog, Hwnd control, bool previous);
LResult SendDlgItemMessage(Hwnd dialog, int id, unsigned message, WParam wParam = 0, LParam lParam = 0);

bool RegisterDialogClass();

}  // namespace rp::platform
