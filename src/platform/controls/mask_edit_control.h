#pragma once
// The masked edit window class "KFEDIT115": an edit-mask model (runtime/mask/edit_mask.h) behind a one-line field.
// The creation parameter of CreateWindowEx is a `const runtime::EditMaskCreateInfo*` (the mask, its data kind,
// options, spin and calendar settings and the starting text); a mask the model refuses gives a field that takes
// any text. Keys: characters are typed through the mask, Backspace and Delete delete, Left, Right, Home and End
// move the caret, Up and Down spin while spin is on, Insert switches overwrite. WM_SETTEXT places a text as typed
// (refused: the field is emptied), WM_GETTEXT answers the text shown, EM_GETMODIFY and EM_SETMODIFY read and set
// the model's modified flag, EM_GETSEL answers the caret as an empty selection. Every change of the text is
// reported to the parent as WM_COMMAND with EN_CHANGE.
//
// With spin on the field shows two buttons at its right edge, one above the other, that count up and down as Up and
// Down do. A date mask with the calendar option (and without spin) shows a drop-down button at its right edge; a click
// on it, F4 or Alt+Down opens a month calendar under the field (platform/controls/calendar_popup.h) while the field
// keeps the focus and hands the calendar its arrows, Page Up, Page Down and Enter; Escape, the same keys again,
// hiding the field or kMaskEditClosePopup close it. Losing the focus leaves it open: the field's owner decides
// whether it closes. A picked day becomes the field's date (a
// datetime keeps its time of day), marked modified and reported as a change.

#include <string_view>

#include "platform/window/window_types.h"

namespace rp::runtime {
class EditMask;
}

namespace rp::platform {

inline constexpr std::u16string_view kMaskEditClassName = u"KFEDIT115";

// Closes the field's calendar (no arguments); kMaskEditOwnsWindow answers 1 when wParam is the field's calendar.
inline constexpr unsigned kMaskEditClosePopup = 0xC41;
inline constexpr unsigned kMaskEditOwnsWindow = 0xC40;

// Registers the class (once; later calls answer true).
bool RegisterMaskEditClass();
// The model of a live masked edit window; null for any other window.
runtime::EditMask* MaskEditOf(Hwnd hwnd);
// The width of the field's calendar button; 0 when it shows none (or `hwnd` is no masked edit).
int MaskEditButtonWidth(Hwnd hwnd);
// Opens the field's calendar: true when it is open.
bool OpenMaskEditCalendar(Hwnd hwnd);
// The open calendar of the field; null when none is open.
Hwnd MaskEditCalendar(Hwnd hwnd);

}  // namespace rp::platform
