#pragma once
// The "edit" window class: an EditModel behind the classic edit messages (edit_messages.h).
//
// Contracts beyond the message numbers:
//  - WM_SETFONT takes a `const Font*` in wParam (the control keeps its own reference to that font; null selects the
//    default font) and redraws when lParam is not 0; WM_GETFONT answers the pointer.
//  - Painting asks the parent for colours with WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC while read-only or disabled),
//    wParam the DeviceContext*, lParam the edit window. A parent that answers non-zero has set the text and
//    background colours on that context; the background colour then fills the edit's background.
//  - Lines are laid out like DrawText with word break and no prefix in the formatting rectangle (the client area
//    less the margins, or what EM_SETRECT set), with the font's height as line pitch: with margins 0 and the same
//    font, width and alignment, the text stands on the pixels where a cell painter drew it.
//  - Notifications go to the parent as WM_COMMAND (control id in the low word, code in the high word, the edit in
//    lParam): EN_SETFOCUS, EN_KILLFOCUS, and for every change of the text EN_MAXTEXT (when the limit or the box
//    refused input), EN_UPDATE (before the change is painted) and EN_CHANGE (after). The parent may destroy the edit
//    in any notification.
//  - Without ES_AUTOHSCROLL a single-line edit refuses input that would not fit its width, and without
//    ES_AUTOVSCROLL a multi-line edit refuses input that would not fit its height (EN_MAXTEXT).

#include <string_view>

#include "platform/window/window_types.h"

namespace rp::platform {

inline constexpr std::u16string_view kEditClassName = u"edit";

// Registers the class (once; later calls answer true).
bool RegisterEditClass();

}  // namespace rp::platform
