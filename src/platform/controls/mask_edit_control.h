#pragma once
// The masked edit window class "KFEDIT115": an edit-mask model (runtime/mask/edit_mask.h) behind a one-line field.
// The creation parameter of CreateWindowEx is a `const runtime::EditMaskCreateInfo*` (the mask, its data kind,
// options, spin and calendar settings and the starting text); a mask the model refuses gives a field that takes
// any text. Keys: characters are typed through the mask, Backspace and Delete delete, Left, Right, Home and End
// move the caret, Up and Down spin while spin is on, Insert switches overwrite. WM_SETTEXT places a text as typed
// (refused: the field is emptied), WM_GETTEXT answers the text shown, EM_GETMODIFY and EM_SETMODIFY read and set
// the model's modified flag, EM_GETSEL answers the caret as an empty selection. Every change of the text is
// reported to the parent as WM_COMMAND with EN_CHANGE.

#include <string_view>

#include "platform/window/window_types.h"

namespace rp::runtime {
class EditMask;
}

namespace rp::platform {

inline constexpr std::u16string_view kMaskEditClassName = u"KFEDIT115";

// Registers the class (once; later calls answer true).
bool RegisterMaskEditClass();
// The model of a live masked edit window; null for any other window.
runtime::EditMask* MaskEditOf(Hwnd hwnd);

}  // namespace rp::platform
